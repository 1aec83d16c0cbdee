#include "platform/Resources.h"

#include <algorithm>
#include <filesystem>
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
    return ReadFile(Path(relative));
}

std::optional<std::vector<unsigned char>> Resources::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The size the file has now, in one read; then whatever lies past it
    // (a file that grew, or one that tells no size, as /proc's do).
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::vector<unsigned char> bytes(ec ? 0 : static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    if (in) {
        std::ostringstream rest;
        rest << in.rdbuf();
        const std::string tail = rest.str();
        bytes.insert(bytes.end(), tail.begin(), tail.end());
    }
    return bytes;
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
