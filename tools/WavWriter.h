#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// A RIFF/WAVE file of 16-bit mono PCM; samples in -1..1 (clamped).
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate = kSampleRate);

}  // namespace assetgen
