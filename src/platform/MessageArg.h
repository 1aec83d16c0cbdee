/*
 * Reads a message argument as the type a receiver wants: int and float convert to each other, bool
 * converts to neither, and a mismatch gives the fallback.
 */
#pragma once
#include <string>
#include <variant>

namespace engine {

// The argument of a named message: none, bool, int or float.
using MessageArg = std::variant<std::monostate, bool, int, float>;

inline float ArgAsFloat(const MessageArg& arg, float fallback = 0.0f) {
    if (auto f = std::get_if<float>(&arg)) return *f;
    if (auto i = std::get_if<int>(&arg)) return float(*i);
    return fallback;
}
inline int ArgAsInt(const MessageArg& arg, int fallback = 0) {
    if (auto i = std::get_if<int>(&arg)) return *i;
    // The cast drops the fraction: 2.9 gives 2, -2.9 gives -2.
    if (auto f = std::get_if<float>(&arg)) return int(*f);
    return fallback;
}
inline bool ArgAsBool(const MessageArg& arg, bool fallback = false) {
    if (auto b = std::get_if<bool>(&arg)) return *b;
    return fallback;
}

}  // namespace engine
