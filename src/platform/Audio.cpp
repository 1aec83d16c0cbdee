/*
 * Records each unmuted clip with its time before the implementation's Play gets it, and holds the
 * pointer that decides which implementation is current.
 */
#include "platform/Audio.h"

#include "platform/HeadlessAudio.h"
#include "platform/Time.h"

namespace engine {

namespace {
Audio* current = nullptr;
}

void Audio::PlayOneShot(const std::string& clip) {
    if (muted_) return;
    played_.push_back({clip, Time::unscaledTime});
    // The 1001st clip pushes out the oldest, so the record stays at 1000.
    if (played_.size() > kMaxRecorded) played_.pop_front();
    Play(clip);
}

std::vector<Audio::PlayedClip> Audio::TakePlayed() {
    std::vector<PlayedClip> out(played_.begin(), played_.end());
    played_.clear();
    return out;
}

Audio& Audio::Current() {
    static HeadlessAudio fallback;
    return current ? *current : fallback;
}

void Audio::SetCurrent(Audio* audio) { current = audio; }

}  // namespace engine
