// Strict Base64 decoding of outside input: never crashes, and whatever it
// accepts re-encodes to exactly the input without its skippable whitespace.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Base64.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The input as a canonical encoder would have written it.
std::string Canonical(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto decoded = engine::Base64::Decode(text)) {
        if (engine::Base64::Encode(*decoded) != Canonical(text)) std::abort();
    }
    // The other direction: any bytes survive a round trip.
    std::vector<uint8_t> bytes(data, data + size);
    auto again = engine::Base64::Decode(engine::Base64::Encode(bytes));
    if (!again || *again != bytes) std::abort();
    return 0;
}
