#pragma once
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/AssetFiles.h"
#include "support/TempFolder.h"

// A copy of the game's asset folder as a web page starts with it: the named
// files are held back (listed in "held-back.txt", not in the folder), and
// arrive or fail when the test says, as a download from the site would.
// Installed as the current AssetFiles for its lifetime.
class HeldBackAssets : public engine::AssetFiles {
public:
    explicit HeldBackAssets(const std::vector<std::string>& heldBack) : folder_("klondike-held-back") {
        namespace fs = std::filesystem;
        fs::copy(KLONDIKE_ASSETS, folder_.path(), fs::copy_options::recursive);
        std::ofstream list(folder_.path() / kHeldBackList);
        for (const std::string& file : heldBack) {
            fs::remove(folder_.path() / file);
            list << file << "\n";
        }
        engine::AssetFiles::SetCurrent(this);
    }
    ~HeldBackAssets() override { engine::AssetFiles::SetCurrent(nullptr); }

    std::string folder() const { return folder_.path().string(); }
    // Every download asked for, oldest first.
    const std::vector<std::string>& requests() const { return requests_; }
    // The file lands in the folder and its fetch ends well (handed over at the next Poll).
    void Arrive(const std::string& relative) {
        std::filesystem::copy_file(std::filesystem::path(KLONDIKE_ASSETS) / relative, folder_.path() / relative,
                                   std::filesystem::copy_options::overwrite_existing);
        Ended(relative, true);
    }
    void Fail(const std::string& relative) { Ended(relative, false); }
    void Report(const std::string& relative, long long received, long long expected) {
        Progressed(relative, received, expected);
    }

protected:
    void Download(const std::string& relative) override { requests_.push_back(relative); }

private:
    TempFolder folder_;
    std::vector<std::string> requests_;
};
