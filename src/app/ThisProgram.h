#pragma once
#include "platform/ProgramIdentity.h"

namespace klondike {

// The game's name, data folder, store identity and user agent, for the engine.
engine::ProgramIdentity ThisProgram();

}  // namespace klondike
