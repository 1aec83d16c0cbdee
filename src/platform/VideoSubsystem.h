#pragma once

namespace engine {

// SDL's video subsystem, opened on its own before the window: most of a
// window's opening is this (the display connection, its keyboard and input
// method), and work on other threads can start once it is up. Open it
// before starting any thread: it sets an environment variable for the
// while (see the .cpp file), which is not safe beside other threads. SDL
// counts the openings, so the window's own stays cheap; each closes its own.
class VideoSubsystem {
public:
    VideoSubsystem();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;

    bool ok() const { return ok_; }

    // The compose table X's input method is opened with (see the .cpp file).
    static constexpr const char* kComposeVariable = "XCOMPOSEFILE";
    static constexpr const char* kNoComposeTable = "/dev/null";

private:
    bool ok_ = false;
};

}  // namespace engine
