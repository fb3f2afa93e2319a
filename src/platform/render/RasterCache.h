// Rasterised sprites kept on disk between runs. Rasterising the SVGs of the first screen
// (the backdrop alone is a full-screen picture) is the largest part of a launch; reading
// the same pixels back from a file costs a small fraction of it. An entry is found by the
// SVG's text, the raster size and the rasteriser's version, so an edited picture, another
// window size or another SDL_image never reads a stale raster. A damaged or foreign file is
// reported once, removed and rasterised again: the cache can never cost a picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

class RasterCache {
  public:
    /// Pixels of one raster: `format` is an SDL_PixelFormatEnum of 4 bytes per pixel,
    /// rows packed (width * 4 bytes each).
    struct Pixels {
        int width = 0;
        int height = 0;
        uint32_t format = 0;
        std::vector<uint8_t> bytes;
    };
    using Warn = std::function<void(const std::string&)>;

    /// Rasters smaller than this many pixels are quick to make again and are not kept.
    static constexpr int kMinPixels = 64 * 64;
    /// The folder is pruned (least recently used first) to 3/4 of this when it holds more.
    static constexpr uint64_t kDefaultMaxBytes = 64ull << 20;

    /// Keeps entries in `folder` (made when first written). `rasteriser` names the
    /// rasteriser's version; entries of another version are not read.
    RasterCache(std::filesystem::path folder, std::string rasteriser, Warn warn = {},
                uint64_t maxBytes = kDefaultMaxBytes);

    /// The raster kept for this SVG text asked for at this size, if any.
    std::optional<Pixels> Find(std::string_view svgText, int width, int height);
    /// Where FindInto puts the rows of a raster of this size and format, `pitch` bytes
    /// apart; null when it cannot take them.
    using Place = std::function<uint8_t*(int width, int height, uint32_t format, int& pitch)>;
    /// Find, reading the pixels straight into the memory `place` gives (a texture's, say)
    /// instead of a buffer of its own; false when there was no sound entry, and then the
    /// memory given may hold anything.
    bool FindInto(std::string_view svgText, int width, int height, const Place& place);
    /// Keeps the raster made for this SVG text asked for at this size (the pixels may be a
    /// little smaller: the rasteriser keeps the picture's shape). No-op below kMinPixels;
    /// a failed write is reported, never fatal.
    void Keep(std::string_view svgText, int width, int height, const Pixels& pixels);
    /// Removes the least recently used entries while the folder holds more than the cap.
    void Prune();

    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path EntryPath(uint64_t sourceHash, int width, int height) const;
    uint64_t SourceHash(std::string_view svgText) const;
    void Report(const std::filesystem::path& file, const std::string& what);

    std::filesystem::path folder_;
    std::string rasteriser_;
    Warn warn_;
    uint64_t maxBytes_;
    bool pruned_ = false;
};

}  // namespace qb
