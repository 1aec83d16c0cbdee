#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's log: three levels, written to stderr and kept in a capture that
// tests and the automation driver read back.
class Log {
public:
    enum class Level { Info, Warning, Error };

    struct Entry {
        Level level;
        std::string text;
    };

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(Level level, std::string_view text);

    // Everything logged since the last Clear (or the start), oldest first.
    static const std::vector<Entry>& Captured();
    // Returns the captured entries and empties the capture.
    static std::vector<Entry> TakeCaptured();
    static void Clear();
    // True when some captured line equals text exactly.
    static bool Contains(std::string_view text);
    static int Count(std::string_view text);

    // stderr output can be switched off (tests that expect many errors).
    static void SetEcho(bool echo);
    // Caps the capture so a long session cannot grow it without bound.
    static constexpr size_t kMaxCaptured = 10000;
};

}  // namespace engine
