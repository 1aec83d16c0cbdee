#pragma once

namespace klondike {

// The shuffle's random numbers: the shared generator is re-seeded from a
// fresh random identifier's hash before every single draw.
class Randomizer {
public:
    // An integer in [min, max).
    static int GetRandomNumber(int min, int max);
};

}  // namespace klondike
