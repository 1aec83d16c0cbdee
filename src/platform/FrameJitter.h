#pragma once
#include <cstdint>
#include <random>

namespace engine {

// Frame lengths as an uneven real machine gives them (from 240 frames a
// second down to 15), drawn from a seed so a run repeats exactly. Timing
// faults that fixed 1/60 s steps hide show up under them.
class FrameJitter {
public:
    explicit FrameJitter(std::uint64_t seed);
    // The next frame's length in seconds, in [kShortest, kLongest].
    double Next();

    static constexpr double kShortest = 1.0 / 240.0;
    static constexpr double kLongest = 1.0 / 15.0;

private:
    std::mt19937 generator_;
};

}  // namespace engine
