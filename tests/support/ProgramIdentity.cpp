// Every test runs under the game's own name, as the game does once it starts:
// the engine's data folder, store identity and window title come from it.
#include "app/ThisProgram.h"

namespace {
const bool kNamed = [] {
    engine::ProgramIdentity::Set(klondike::ThisProgram());
    return true;
}();
}  // namespace
