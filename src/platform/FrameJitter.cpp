#include "platform/FrameJitter.h"

#include "platform/Random.h"

namespace engine {

FrameJitter::FrameJitter(std::uint64_t seed) : generator_(std::uint32_t(seed ^ (seed >> 32))) {}

double FrameJitter::Next() {
    // Evenly over the frame rate's range of lengths, one portable draw each.
    return kShortest + double(UniformFloat(generator_, 0.0f, 1.0f)) * (kLongest - kShortest);
}

}  // namespace engine
