#include "platform/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Sprites.h"

namespace engine {

namespace {
std::map<std::string, Resources::Builder>& Templates() {
    static std::map<std::string, Resources::Builder> templates;
    return templates;
}
std::string& Folder() {
    static std::string folder = "assets";
    return folder;
}
std::function<void()>& UnloadHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void Resources::RegisterTemplate(const std::string& name, Builder builder) { Templates()[name] = std::move(builder); }

bool Resources::HasTemplate(const std::string& name) { return Templates().count(name) > 0; }

std::unique_ptr<Node> Resources::Template(const std::string& name) {
    auto it = Templates().find(name);
    if (it == Templates().end()) {
        Log::Error("The resource " + name + " could not be loaded");
        return nullptr;
    }
    return it->second();
}

void Resources::SetAssetFolder(std::string folder) { Folder() = std::move(folder); }

const std::string& Resources::AssetFolder() { return Folder(); }

std::string Resources::Path(const std::string& relative) { return Folder() + "/" + relative; }

std::optional<std::vector<unsigned char>> Resources::LoadBytes(const std::string& relative) {
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string s = buffer.str();
    return std::vector<unsigned char>(s.begin(), s.end());
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    auto bytes = LoadBytes(name + ".txt");
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void Resources::UnloadUnusedAssets() {
    // Decoded pictures nobody holds go with or without a renderer; a
    // renderer's hook drops its textures of them (and its text) too.
    Sprites::ReleaseUnused();
    if (UnloadHook()) UnloadHook()();
}

void Resources::SetUnloadHook(std::function<void()> hook) { UnloadHook() = std::move(hook); }

}  // namespace engine
