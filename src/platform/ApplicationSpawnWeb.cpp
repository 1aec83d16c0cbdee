#include <emscripten.h>

#include "platform/Application.h"

namespace engine {

Application::~Application() = default;

// A page opens a link in a new tab (or the store app a phone hands it to);
// a market: link has no handler in most browsers, which then simply ignore it.
bool Application::Spawn(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

// No child processes in a browser.
void Application::ReapChildren() {}

}  // namespace engine
