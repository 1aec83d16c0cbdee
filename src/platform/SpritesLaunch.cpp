/*
 * Picks std::launch::async, so work started with it runs on another thread.
 */
#include "platform/Sprites.h"

namespace engine {

std::launch Sprites::DecodeLaunch() { return std::launch::async; }

}  // namespace engine
