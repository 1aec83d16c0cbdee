#pragma once
#include <string>

namespace engine {

// Who the program is. The engine names the window, the data folder, the store
// identity and its web requests after it but has no name of its own: the game
// sets one at start-up, before it opens any of those.
struct ProgramIdentity {
    std::string title = "Untitled";       // the window's title
    std::string folderName = "untitled";  // the data folder's name under $XDG_DATA_HOME
    std::string bundleIdentifier;         // the store identity, for store links
    std::string userAgent = "untitled";   // sent with every web request

    static const ProgramIdentity& Current();
    static void Set(ProgramIdentity identity);
};

}  // namespace engine
