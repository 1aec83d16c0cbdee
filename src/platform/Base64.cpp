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

// The significant characters: line breaks dropped, nullopt for any other
// character outside the alphabet and '='.
std::optional<std::string> Significant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r' || c == '\n') continue;
        if (c != '=' && kTable[uint8_t(c)] == kInvalid) return std::nullopt;
        out.push_back(c);
    }
    return out;
}

// Decodes one group of four; false on misplaced padding or unused bits set.
bool DecodeGroup(std::string_view group, bool last, std::vector<uint8_t>& out) {
    int padding = (group[3] == '=') + (group[2] == '=');
    if (group[0] == '=' || group[1] == '=') return false;
    if (group[2] == '=' && group[3] != '=') return false;
    if (padding > 0 && !last) return false;
    uint32_t bits = 0;
    for (int i = 0; i < 4 - padding; ++i) bits |= uint32_t(kTable[uint8_t(group[i])]) << (18 - 6 * i);
    // A canonical encoder leaves the bits after the last byte zero; anything
    // else would make two texts decode to the same bytes.
    if (padding == 2 && (bits & 0xFFFF) != 0) return false;
    if (padding == 1 && (bits & 0xFF) != 0) return false;
    out.push_back(uint8_t(bits >> 16));
    if (padding < 2) out.push_back(uint8_t(bits >> 8));
    if (padding < 1) out.push_back(uint8_t(bits));
    return true;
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

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    auto chars = Significant(Trim(text));
    if (!chars || chars->size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(chars->size() / 4 * 3);
    for (size_t i = 0; i < chars->size(); i += 4) {
        bool last = i + 4 == chars->size();
        if (!DecodeGroup(std::string_view(*chars).substr(i, 4), last, out)) return std::nullopt;
    }
    return out;
}

}  // namespace engine
