#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Node;

// Named node templates and the game's asset folder.
class Resources {
public:
    using Builder = std::function<std::unique_ptr<Node>()>;

    static void RegisterTemplate(const std::string& name, Builder builder);
    static bool HasTemplate(const std::string& name);
    // Builds a fresh detached copy of the template; null (and a log line) when unknown.
    static std::unique_ptr<Node> Template(const std::string& name);

    static void SetAssetFolder(std::string folder);
    static const std::string& AssetFolder();
    // The full path of an asset, e.g. Path("faces/set1.png").
    static std::string Path(const std::string& relative);
    // A text resource by name without extension ("BG/BG (1)" reads "BG/BG (1).txt").
    static std::optional<std::string> LoadText(const std::string& name);
    static std::optional<std::vector<unsigned char>> LoadBytes(const std::string& relative);
    // A whole file by its full path, in one read; nullopt when it cannot be read.
    static std::optional<std::vector<unsigned char>> ReadFile(const std::string& path);
    // Drops the cached pictures nobody uses, and lets the window's renderer
    // (Shell installs its hook) drop its cached textures and text.
    static void UnloadUnusedAssets();
    static void SetUnloadHook(std::function<void()> hook);
};

}  // namespace engine
