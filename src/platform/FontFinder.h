#pragma once
#include <string>

namespace engine {

// Finds font files through fontconfig rather than fixed paths, so the game
// runs wherever DejaVu Sans (or the nearest match) is installed.
class FontFinder {
public:
    // The file of the best match for a fontconfig pattern such as
    // "DejaVu Sans:bold"; empty when fontconfig has no font at all.
    static std::string Find(const std::string& pattern);
    // The label fonts, looked up once per run.
    static const std::string& Regular();
    static const std::string& Bold();
    // Starts looking both up on a worker thread (fontconfig's first query
    // reads its whole cache): the first label waits only for what is left.
    static void LookUpAhead();

    static constexpr const char* kRegularPattern = "DejaVu Sans";
    static constexpr const char* kBoldPattern = "DejaVu Sans:bold";
};

}  // namespace engine
