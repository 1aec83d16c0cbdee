#pragma once
#include <deque>
#include <string>
#include <vector>

namespace engine {

// One-shot sound clips by name ("pick", "drop", "reverse", "click": the
// files sounds/<name>.wav of the asset folder). Every implementation keeps a
// record of what it played and when, for tests and the automation driver.
class Audio {
public:
    struct PlayedClip {
        std::string clip;
        float time;  // Time::unscaledTime when it played
        bool operator==(const PlayedClip&) const = default;
    };

    virtual ~Audio() = default;

    // Plays the clip once over whatever else is playing. Muted, nothing plays
    // and nothing is recorded.
    void PlayOneShot(const std::string& clip);
    void SetMuted(bool muted) { muted_ = muted; }
    // Hands over, on the main thread, what the implementation's own threads
    // learnt (a log line); the main loop calls it every frame.
    virtual void Poll() {}
    bool muted() const { return muted_; }

    // What played, oldest first (the oldest are dropped past kMaxRecorded).
    std::vector<PlayedClip> Played() const { return {played_.begin(), played_.end()}; }
    // Returns the record and empties it.
    std::vector<PlayedClip> TakePlayed();

    // The audio the game plays through; a HeadlessAudio until one is set.
    static Audio& Current();
    // Makes audio the current one (not owned); nullptr restores the default.
    static void SetCurrent(Audio* audio);

    static constexpr size_t kMaxRecorded = 1000;

protected:
    // Makes the sound, if this implementation makes any.
    virtual void Play(const std::string& clip) = 0;

private:
    bool muted_ = false;
    std::deque<PlayedClip> played_;
};

}  // namespace engine
