#include "promo/WebGLLoader.h"

#include "platform/Application.h"

namespace klondike {

void WebGLLoader::Awake() { engine::Application::Current().LoadSceneAsync(kGameSceneIndex); }

}  // namespace klondike
