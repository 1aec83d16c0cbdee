#pragma once
#include <map>
#include <string>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer. Without an audio device it says so once in the
// log and goes on recording silently; it never stops the game.
class MixerAudio : public Audio {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // The device is open and clips make sound.
    bool available() const { return open_; }

    static constexpr const char* kUnavailablePrefix = "Audio unavailable: ";
    static constexpr const char* kClipFailedLine = "Audio: could not load a clip";
    static constexpr int kChannels = 16;

protected:
    void Play(const std::string& clip) override;

private:
    Mix_Chunk* Chunk(const std::string& clip);

    bool sdlAudio_ = false;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the clip could not be loaded
};

}  // namespace engine
