/*
 * Fills the engine's identity record with fixed strings, joining the build's KLONDIKE_VERSION to
 * the user agent.
 */
#include "app/ThisProgram.h"

namespace klondike {

engine::ProgramIdentity ThisProgram() {
    engine::ProgramIdentity identity;
    identity.title = "Klondike";
    identity.folderName = "klondike";
    identity.bundleIdentifier = "com.klondike.solitaire";
    identity.userAgent = std::string("klondike/") + KLONDIKE_VERSION;
    return identity;
}

}  // namespace klondike
