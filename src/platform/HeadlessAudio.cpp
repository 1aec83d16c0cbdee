#include "platform/HeadlessAudio.h"

namespace engine {

// The record kept by Audio is all there is; no device is touched.
void HeadlessAudio::Play(const std::string&) {}

}  // namespace engine
