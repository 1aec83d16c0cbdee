/*
 * Downloads asset files with Emscripten's fetch and stores them in the asset folder. Download
 * starts a request and returns; the browser later calls FetchProgressed and finally FetchEnded,
 * which hand the results to the owner. OnEnded writes the file before it reports the outcome
 * through Ended, so a success is announced only once the file is in place.
 */
#include "platform/SiteAssetFiles.h"

#include <emscripten/fetch.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/Log.h"
#include "platform/RealTimeLoop.h"
#include "platform/Resources.h"

namespace engine {

namespace {

// Travels through the fetch as userData: Download allocates one per file and FetchEnded frees it.
struct Request {
    SiteAssetFiles* owner;
    std::string relative;
};

// The default service lives as long as the page, so its callbacks always find it.
void FetchEnded(emscripten_fetch_t* fetch) {
    std::unique_ptr<Request> request(static_cast<Request*>(fetch->userData));
    // Success and error both arrive here, so the status decides: 200 passes, 404 does not.
    bool ok = fetch->status >= 200 && fetch->status < 300;
    request->owner->OnEnded(request->relative, fetch->data, size_t(fetch->numBytes), ok);
    // Closing frees the fetched bytes, so OnEnded has to be done with them by now.
    emscripten_fetch_close(fetch);
}

void FetchProgressed(emscripten_fetch_t* fetch) {
    // Borrowed only: the request must survive for later progress calls and FetchEnded.
    auto* request = static_cast<Request*>(fetch->userData);
    request->owner->OnProgress(request->relative, (long long)(fetch->dataOffset + fetch->numBytes),
                               (long long)fetch->totalBytes);
}

}  // namespace

std::string SiteAssetFiles::UrlOf(const std::string& baseUrl, const std::string& relative) {
    std::string url = baseUrl;
    for (unsigned char c : relative) {
        bool plain = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            url += char(c);
        } else {
            // Room for '%', two hex digits and the terminator: a space becomes "%20".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

void SiteAssetFiles::Download(const std::string& relative) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = FetchEnded;
    attr.onerror = FetchEnded;
    attr.onprogress = FetchProgressed;
    attr.userData = new Request{this, relative};
    emscripten_fetch(&attr, UrlOf(baseUrl_, relative).c_str());
}

void SiteAssetFiles::OnEnded(const std::string& relative, const char* data, size_t size, bool ok) {
    if (ok) {
        // Written beside its place and moved in whole: a file half written is never present.
        namespace fs = std::filesystem;
        fs::path path = Resources::Path(relative);
        fs::path partial = path;
        partial += ".part";
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        {
            // The inner block closes the stream, flushing the data before the rename.
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(data, std::streamsize(size));
            ok = bool(out);
        }
        if (ok) fs::rename(partial, path, ec);
        ok = ok && !ec;
    }
    Ended(relative, ok);
    // A loop asleep with nothing moving hands the result over now.
    RealTimeLoop::Wake();
}

}  // namespace engine
