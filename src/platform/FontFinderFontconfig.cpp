#include <future>

#include <fontconfig/fontconfig.h>

#include "platform/FontFinder.h"

namespace engine {

std::string FontFinder::Find(const std::string& pattern) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) return {};
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(query);
    return path;
}

void FontFinder::LookUpAhead() {
    // The names are kept in function statics, whose first use another
    // thread waits for; the job is joined at exit at the latest.
    static std::future<void> job = std::async(std::launch::async, [] {
        Regular();
        Bold();
    });
}

}  // namespace engine
