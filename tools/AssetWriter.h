#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "Raster.h"

namespace assetgen {

// Writes files below the output folder and remembers each one for the manifest.
// PNG compression dominates the run time, so encodes go to worker threads;
// files still land, and are listed, in the order they were asked for.
// A failed write throws std::runtime_error naming the file (at the latest from Finish).
class AssetWriter {
public:
    using Bytes = std::vector<uint8_t>;

    explicit AssetWriter(std::filesystem::path root);
    ~AssetWriter();

    void WriteText(const std::string& relative, const std::string& text);
    void WriteBytes(const std::string& relative, const Bytes& bytes);
    // Produces the content on a worker thread; make must not touch shared state.
    void WriteLater(const std::string& relative, std::function<Bytes()> make);
    void WritePng(const std::string& relative, Image8 image);
    void WritePng(const std::string& relative, const Raster& raster);
    // Waits for the workers, then writes "manifest.txt": every other file, one
    // relative path a line.
    void Finish();

private:
    struct Pending {
        std::string relative;
        std::future<Bytes> content;
    };
    void WriteOldest();
    void Store(const std::string& relative, const void* data, size_t size);

    std::filesystem::path root_;
    std::vector<std::string> written_;
    std::deque<Pending> pending_;
};

}  // namespace assetgen
