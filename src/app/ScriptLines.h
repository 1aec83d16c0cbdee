#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace klondike {

// Reads an automation script a line at a time with a bound on each line: a
// script may come from anywhere, and a line of a gigabyte must neither be
// held in memory nor echoed back whole in the error that refuses it.
class ScriptLines {
public:
    explicit ScriptLines(std::istream& in) : in_(in) {}

    enum class Status { Line, TooLong, End };
    // The next line into line, without its end. TooLong: the line had more
    // than kMaxLineBytes; line holds its first kExcerptBytes and the rest of
    // it was read past. End: nothing more to read.
    [[nodiscard]] Status Next(std::string& line);

    // At most maxBytes of text, "..." marking a cut: for messages that quote input.
    static std::string Excerpt(std::string_view text, size_t maxBytes = kExcerptBytes);

    static constexpr size_t kMaxLineBytes = 64 * 1024;
    static constexpr size_t kExcerptBytes = 80;
    // An error message: its own words and an excerpt of the input.
    static constexpr size_t kMessageBytes = 240;

private:
    std::istream& in_;
};

}  // namespace klondike
