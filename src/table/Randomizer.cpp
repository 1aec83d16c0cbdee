#include "table/Randomizer.h"

#include "platform/Random.h"

namespace klondike {

int Randomizer::GetRandomNumber(int min, int max) {
    // Re-seeding from a fresh identifier before every draw keeps one shuffle
    // from being a replay of another that started from the same state.
    engine::Random::InitState(engine::Random::NewGuid().Hash32());
    return engine::Random::Range(min, max);
}

}  // namespace klondike
