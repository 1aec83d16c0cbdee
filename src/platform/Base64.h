#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard-alphabet Base64 with padding (RFC 4648), decoded strictly.
class Base64 {
public:
    static std::string Encode(const std::vector<uint8_t>& bytes);
    // The bytes text encodes, or nullopt. Leading and trailing ASCII
    // whitespace and CR/LF line breaks are skipped; anything else outside the
    // alphabet, wrong padding, a length that is not a multiple of 4 or
    // non-zero unused bits in the last group is refused.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
