#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Asset files that may arrive after the start. On the desktop every file is
// in the asset folder from the beginning; a web page starts with the few a
// first game needs and fetches the others when the game asks for them. The
// folder may name the held-back files in "held-back.txt" (one relative path a
// line): they count as known before they are present, so lists of themes
// can offer them.
class AssetFiles {
public:
    using Done = std::function<void(bool ok)>;
    struct Progress {
        // Bytes of the fetches under way, and how many are under way.
        // expected is 0 while no server has said how large its file is.
        long long received = 0;
        long long expected = 0;
        int running = 0;
        // The fetches under way counted by how far each is (0..running); one
        // whose size is not known yet counts 0.
        double share = 0;
    };

    virtual ~AssetFiles() = default;

    // In the asset folder now.
    bool Present(const std::string& relative) const;
    // Present, or held back and fetchable.
    bool Known(const std::string& relative) const;
    // The file names (not paths) directly under folder that are known.
    std::vector<std::string> List(const std::string& folder) const;
    // Makes the file present. done(true) once it is (at the next Poll when it
    // already was), done(false) when it could not be fetched; a later Fetch
    // tries again. Requests for a file already on its way wait for that one.
    void Fetch(const std::string& relative, Done done);
    bool Fetching(const std::string& relative) const { return waiting_.count(relative) > 0; }
    Progress progress() const;
    // Runs the callbacks of the fetches that have ended, on the caller's
    // (the main loop's) thread.
    void Poll();
    // Nothing under way and nothing waiting for Poll.
    bool Idle() const { return waiting_.empty() && ended_.empty(); }

    // The service game code uses; the platform's own until SetCurrent.
    static AssetFiles& Current();
    // Makes files the current one (not owned); nullptr restores the default.
    static void SetCurrent(AssetFiles* files);

    static constexpr const char* kHeldBackList = "held-back.txt";
    static constexpr const char* kFetchFailedLine = "AssetFiles: a file could not be fetched";

protected:
    // Starts bringing a file that is not present into the asset folder, and
    // later calls Ended (and Progressed on the way). The desktop has nowhere to
    // fetch from: a missing file stays missing.
    virtual void Download(const std::string& relative) { Ended(relative, false); }
    void Progressed(const std::string& relative, long long received, long long expected);
    void Ended(const std::string& relative, bool ok);

private:
    // The platform's own service (AssetFilesDefault.cpp; AssetFilesDefaultWeb.cpp fetches from the site).
    static AssetFiles& Default();
    const std::set<std::string>& HeldBack() const;

    struct Transfer {
        std::vector<Done> done;
        long long received = 0, expected = 0;
    };
    std::map<std::string, Transfer> waiting_;
    std::vector<std::pair<std::string, bool>> ended_;
    // The held-back list, read once per asset folder.
    mutable std::string heldBackFolder_;
    mutable std::set<std::string> heldBack_;
    mutable bool heldBackRead_ = false;
};

}  // namespace engine
