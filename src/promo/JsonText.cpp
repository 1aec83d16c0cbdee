/*
 * Guards the JSON parser: Parse checks the length, lets WithinDepth scan the brackets, and only
 * then builds a value. TextOf and Dump turn values back into text.
 */
#include "promo/JsonText.h"

namespace klondike {

bool JsonText::WithinDepth(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        // Brackets inside a string do not nest, and an escaped quote does not end it: in ["a\"["]
        // the depth stays 1.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With a maxDepth of 32, the 33rd bracket open at once ends the scan.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::ordered_json> JsonText::Parse(const std::string& text) {
    if (text.size() > kMaxBytes || !WithinDepth(text, kMaxDepth)) return std::nullopt;
    // The false turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::string JsonText::TextOf(const nlohmann::ordered_json& value) {
    return value.is_string() ? value.get<std::string>() : Dump(value);
}

std::string JsonText::Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace klondike
