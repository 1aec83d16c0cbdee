#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace klondike {

// Reading JSON that came from outside (a download, a file anyone could have
// edited) without trusting it: the size and the nesting depth are checked
// before parsing, since writing back or printing a deeply nested value
// recurses once per level.
class JsonText {
public:
    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr int kMaxDepth = 32;

    // The parsed value; nullopt when text is too large, nested too deeply or
    // not JSON.
    static std::optional<nlohmann::ordered_json> Parse(const std::string& text);
    // True when no array or object in text lies deeper than maxDepth (strings
    // are skipped; the text need not be valid JSON).
    static bool WithinDepth(const std::string& text, int maxDepth);
    // A value read as text: a string's content without quotes, anything else
    // in its compact JSON form.
    static std::string TextOf(const nlohmann::ordered_json& value);
    // Compact JSON that never throws: strings that are not UTF-8 get
    // replacement characters.
    static std::string Dump(const nlohmann::ordered_json& value);
};

}  // namespace klondike
