#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Standard alphabet, '=' padding, one unbroken line.
std::string EncodeBase64(const std::vector<uint8_t>& bytes);

}  // namespace assetgen
