#pragma once
#include "platform/Audio.h"

namespace engine {

// Audio that only keeps the record: headless runs and tests.
class HeadlessAudio : public Audio {
protected:
    void Play(const std::string& clip) override;
};

}  // namespace engine
