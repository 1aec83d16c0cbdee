#include "platform/Base64.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (int i = 0; i < 64; ++i) table[uint8_t(kAlphabet[i])] = int8_t(i);
    return table;
}
constexpr auto kTable = MakeTable();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t bits = uint32_t(bytes[i]) << 16;
        if (n > 1) bits |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2) bits |= uint32_t(bytes[i + 2]);
        out.push_back(kAlphabet[(bits >> 18) & 63]);
        out.push_back(kAlphabet[(bits >> 12) & 63]);
        out.push_back(n > 1 ? kAlphabet[(bits >> 6) & 63] : '=');
        out.push_back(n > 2 ? kAlphabet[bits & 63] : '=');
    }
    return out;
}

// One pass, no copy of the text: a background is some 700 kB of it, read at start-up.
std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    text = Trim(text);
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int inGroup = 0;  // characters of the group so far, padding included
    int padding = 0;  // '=' seen: they end the last group
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        // Whole groups of four plain characters, the bulk of any text, in one step.
        if (inGroup == 0 && padding == 0 && end - at >= 4) {
            const int a = kTable[uint8_t(at[0])], b = kTable[uint8_t(at[1])], c = kTable[uint8_t(at[2])],
                      d = kTable[uint8_t(at[3])];
            if ((a | b | c | d) >= 0) {
                const uint32_t group = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
                out.push_back(uint8_t(group >> 16));
                out.push_back(uint8_t(group >> 8));
                out.push_back(uint8_t(group));
                at += 4;
                continue;
            }
        }
        const char c = *at++;
        if (c == '\r' || c == '\n') continue;
        if (padding > 0 && inGroup == 0) return std::nullopt;  // anything after the padded group
        if (c == '=') {
            if (inGroup < 2) return std::nullopt;
            ++padding;
        } else {
            const int8_t value = kTable[uint8_t(c)];
            if (value == kInvalid || padding > 0) return std::nullopt;
            bits = bits << 6 | uint32_t(value);
        }
        if (++inGroup < 4) continue;
        // A canonical encoder leaves the bits after the last byte zero;
        // anything else would make two texts decode to the same bytes.
        if (padding == 0) {
            out.push_back(uint8_t(bits >> 16));
            out.push_back(uint8_t(bits >> 8));
            out.push_back(uint8_t(bits));
        } else if (padding == 1) {
            if (bits & 0x3) return std::nullopt;
            out.push_back(uint8_t(bits >> 10));
            out.push_back(uint8_t(bits >> 2));
        } else {
            if (bits & 0xF) return std::nullopt;
            out.push_back(uint8_t(bits >> 4));
        }
        bits = 0;
        inGroup = 0;
    }
    if (inGroup != 0) return std::nullopt;
    return out;
}

}  // namespace engine
