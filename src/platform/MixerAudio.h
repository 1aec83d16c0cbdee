#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <SDL_audio.h>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer. The device is opened on a thread of its own
// (finding none can take an audio driver a tenth of a second), so the window
// need not wait for it; a clip asked for meanwhile waits for the opening.
// The mixer library itself is loaded only once SDL has an audio driver.
// Without a device it says so once in the log and goes on recording
// silently; it never stops the game. While no clip plays the device is
// paused, so the mixer is not run for silence.
class MixerAudio : public Audio {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // The device is open and clips make sound (waits for the opening to end).
    bool available() const;
    // The device is paused: no clip is playing (waits for the opening to end).
    bool paused() const;
    // Logs the outcome of the opening once it has ended, without waiting.
    void Poll() override;

    static constexpr const char* kUnavailablePrefix = "Audio unavailable: ";
    static constexpr const char* kClipFailedLine = "Audio: could not load a clip";
    static constexpr int kChannels = 16;

protected:
    void Play(const std::string& clip) override;

private:
    struct Mixer;  // the mixer library's functions
    struct Opening {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool open = false;
        bool sdlAudio = false;
        SDL_AudioDeviceID device = 0;
        std::string error;
    };
    static void Open(Opening& opening, std::shared_ptr<Mixer>& mixer);
    // Waits for the opening (if wait) and logs its outcome once; true when it has ended.
    bool TakeOpening(bool wait) const;
    Mix_Chunk* Chunk(const std::string& clip);

    mutable Opening opening_;
    mutable bool taken_ = false;
    std::shared_ptr<Mixer> mixer_;
    std::thread opener_;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the clip could not be loaded
};

}  // namespace engine
