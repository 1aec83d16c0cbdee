/*
 * Turns float samples into a complete WAV file in memory, header first and then the samples. The
 * small Put helpers append to the same buffer, so the order of the calls is the file layout.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Low byte first, as RIFF requires, whatever the byte order of the host.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, uint16_t(v & 0xFFFF));
    Put16(out, uint16_t(v >> 16));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
    constexpr uint16_t kChannels = 1, kBits = 16;
    const uint32_t blockAlign = kChannels * kBits / 8;
    const uint32_t dataBytes = uint32_t(samples.size()) * blockAlign;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    // Canonical 44-byte header: RIFF chunk, "fmt " (PCM), then "data".
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, kChannels);
    Put32(out, uint32_t(sampleRate));
    Put32(out, uint32_t(sampleRate) * blockAlign);
    Put16(out, uint16_t(blockAlign));
    Put16(out, kBits);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767 and 0.5 rounds
        // to 16384.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, uint16_t(int16_t(v)));
    }
    return out;
}

}  // namespace assetgen
