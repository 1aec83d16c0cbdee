/*
 * Writes generated files below a root folder while worker threads make the slow content. Ready
 * text and bytes are stored at once; deferred content waits in a queue of futures, which the
 * calling thread drains from the front. Finish must come last, since it empties the queue and
 * writes the manifest, while the destructor only waits and stores nothing.
 */
#include "AssetWriter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "PngEncoder.h"

namespace assetgen {

namespace {

// hardware_concurrency may return 0 when the count is unknown, so the floor of 2 keeps the limit
// usable.
size_t MaxInFlight() { return std::max(2u, std::thread::hardware_concurrency()); }

}  // namespace

AssetWriter::AssetWriter(std::filesystem::path root) : root_(std::move(root)) {}

AssetWriter::~AssetWriter() {
    // Unwinding after an error: let the workers end before their futures go.
    for (Pending& p : pending_)
        if (p.content.valid()) p.content.wait();
}

void AssetWriter::Store(const std::string& relative, const void* data, size_t size) {
    const std::filesystem::path path = root_ / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot create " + path.parent_path().string() + ": " + ec.message());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    // Closing flushes the buffer, so the check below catches late write errors as well as a failed
    // open.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void AssetWriter::WriteOldest() {
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    // Blocks until the worker is done and rethrows whatever its make function threw.
    const Bytes bytes = p.content.get();
    Store(p.relative, bytes.data(), bytes.size());
}

void AssetWriter::WriteText(const std::string& relative, const std::string& text) {
    Store(relative, text.data(), text.size());
    written_.push_back(relative);
}

void AssetWriter::WriteBytes(const std::string& relative, const Bytes& bytes) {
    Store(relative, bytes.data(), bytes.size());
    written_.push_back(relative);
}

void AssetWriter::WriteLater(const std::string& relative, std::function<Bytes()> make) {
    // Bounded so a burst of large atlases cannot hold every image in memory at once.
    while (pending_.size() >= MaxInFlight()) WriteOldest();
    pending_.push_back({relative, std::async(std::launch::async, std::move(make))});
    // Listed when queued, not when stored, so the manifest follows the order of the calls.
    written_.push_back(relative);
}

void AssetWriter::WritePng(const std::string& relative, Image8 image) {
    // The lambda owns the pixels, so the worker does not depend on the caller's image.
    WriteLater(relative, [image = std::move(image)] { return EncodePng(image); });
}

void AssetWriter::WritePng(const std::string& relative, const Raster& raster) {
    WritePng(relative, raster.ToImage8());
}

void AssetWriter::Finish() {
    while (!pending_.empty()) WriteOldest();
    std::string text;
    for (const std::string& path : written_) text += path + "\n";
    Store("manifest.txt", text.data(), text.size());
}

}  // namespace assetgen
