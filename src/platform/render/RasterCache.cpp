/*
 * Stores rasterised pictures as one file each: a fixed header followed by packed pixels.
 * SourceHash and EntryPath turn the rasteriser's version, the SVG text and the requested size into
 * a file name, so Find and Keep meet at the same file without an index. FindInto does the reading
 * and checks the header before the pixels; Find is the same with a buffer of its own. An entry
 * that fails a check goes to Report, which deletes it, and the caller sees a plain miss. Keep
 * prunes the folder before its first write.
 */
#include "platform/render/RasterCache.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/core/AtomicFile.h"

namespace qb {

namespace {

constexpr char kMagic[4] = {'Q', 'B', 'R', 'C'};
constexpr uint32_t kFileVersion = 1;
constexpr const char* kExtension = ".raster";

// Written and read as raw memory, so its layout is the file format: a changed field needs a new
// kFileVersion. The assertion below holds the size at 40 bytes, the sum of the fields with no
// padding.
struct Header {
    char magic[4];
    uint32_t version;
    uint64_t sourceHash;
    uint32_t width;
    uint32_t height;
    uint32_t format;
    uint32_t reserved;
    uint64_t checksum;
};
static_assert(sizeof(Header) == 40);

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// Takes the running hash as its start, so several pieces can be chained into one value.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * kFnvPrime;
    return h;
}

// FNV over whole 8-byte words: the pixels of a backdrop are megabytes, and a byte-wise
// pass would cost a good part of what the cache saves.
uint64_t Checksum(const uint8_t* bytes, size_t size) {
    uint64_t h = kFnvOffset;
    const size_t words = size / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t w = 0;
        // Copied rather than cast, because the bytes need not be aligned for a 64-bit read. For 20
        // bytes the loop takes two words and Fnv the last 4 bytes.
        std::memcpy(&w, bytes + i * 8, 8);
        h = (h ^ w) * kFnvPrime;
    }
    return Fnv(h, bytes + words * 8, size - words * 8);
}

}  // namespace

RasterCache::RasterCache(std::filesystem::path folder, std::string rasteriser, Warn warn,
                         uint64_t maxBytes)
    : folder_(std::move(folder)),
      rasteriser_(std::move(rasteriser)),
      warn_(std::move(warn)),
      maxBytes_(maxBytes) {}

uint64_t RasterCache::SourceHash(std::string_view svgText) const {
    uint64_t h = Fnv(kFnvOffset, rasteriser_.data(), rasteriser_.size());
    // A zero byte parts the two texts; without it "ab" + "c" and "a" + "bc" would hash alike.
    h = Fnv(h, "\0", 1);
    return Fnv(h, svgText.data(), svgText.size());
}

// The size in the name is the requested one, which can exceed the stored picture's. Hash 0x1f at
// 640x360 gives 000000000000001f-640x360.raster.
std::filesystem::path RasterCache::EntryPath(uint64_t sourceHash, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016" PRIx64 "-%dx%d%s", sourceHash, width, height,
                  kExtension);
    return folder_ / name;
}

void RasterCache::Report(const std::filesystem::path& file, const std::string& what) {
    std::error_code ec;
    // The error code overload keeps a file that cannot be deleted from throwing; the warning goes
    // out either way.
    std::filesystem::remove(file, ec);
    if (warn_) warn_("raster cache: " + file.string() + ": " + what + "; rasterised again");
}

std::optional<RasterCache::Pixels> RasterCache::Find(std::string_view svgText, int width,
                                                     int height) {
    Pixels px;
    const bool found =
        FindInto(svgText, width, height, [&px](int w, int h, uint32_t format, int& pitch) {
            // Sizes the buffer only once the header has been accepted, then lets FindInto write
            // straight into it.
            px = {w, h, format, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
            pitch = w * 4;
            return px.bytes.data();
        });
    if (!found) return std::nullopt;
    return px;
}

bool RasterCache::FindInto(std::string_view svgText, int width, int height, const Place& place) {
    // The same threshold as in Keep: 64x64 is looked up, 63x64 is not and costs no file access.
    if (width <= 0 || height <= 0 || width * height < kMinPixels) return false;
    const uint64_t source = SourceHash(svgText);
    const std::filesystem::path file = EntryPath(source, width, height);
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
        Report(file, "shorter than its header");
        return false;
    }
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.version != kFileVersion) {
        Report(file, "not a raster of this version");
        return false;
    }
    // These bounds come before the sizes are used, so a damaged header cannot ask `place` for more
    // than the caller's width and height. Smaller is valid, because the rasteriser keeps the
    // picture's shape.
    if (h.sourceHash != source || h.width == 0 || h.height == 0 ||
        h.width > static_cast<uint32_t>(width) || h.height > static_cast<uint32_t>(height)) {
        Report(file, "holds another picture than its name says");
        return false;
    }
    const size_t row = static_cast<size_t>(h.width) * 4;
    const size_t size = row * h.height;
    int pitch = 0;
    uint8_t* const out =
        place(static_cast<int>(h.width), static_cast<int>(h.height), h.format, pitch);
    // The memory was refused, which says nothing against the file, so it is neither reported nor
    // removed.
    if (out == nullptr || pitch < static_cast<int>(row)) return false;
    // Rows packed as in the file are read in one go; others a row at a time, and checked
    // as one run of bytes all the same.
    bool read = true;
    uint64_t checksum = 0;
    // A picture 100 pixels wide has rows of 400 bytes. With a pitch of 400 it is read in place;
    // with 512 it goes through `packed`, and each row is copied to its own start.
    if (static_cast<size_t>(pitch) == row) {
        read = static_cast<bool>(
            in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size)));
        if (read) checksum = Checksum(out, size);
    } else {
        std::vector<uint8_t> packed(size);
        read = static_cast<bool>(
            in.read(reinterpret_cast<char*>(packed.data()), static_cast<std::streamsize>(size)));
        if (read) {
            checksum = Checksum(packed.data(), size);
            for (size_t y = 0; y < h.height; ++y)
                std::memcpy(out + y * static_cast<size_t>(pitch), packed.data() + y * row, row);
        }
    }
    // The pixels have to end exactly where the file does, so trailing bytes reject the entry as a
    // short read does.
    if (!read || in.peek() != std::ifstream::traits_type::eof()) {
        Report(file, "its pixels are cut short or followed by other data");
        return false;
    }
    if (checksum != h.checksum) {
        Report(file, "its pixels do not match their checksum");
        return false;
    }
    // The result is ignored: if the time cannot be set, the raster is still good and merely looks
    // older to Prune.
    std::error_code ec;
    // The modification time orders entries for pruning: a raster in use stays.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    return true;
}

void RasterCache::Keep(std::string_view svgText, int width, int height, const Pixels& pixels) {
    // Refuses whatever FindInto would not accept later, and pixel data whose length does not match
    // its size.
    if (width <= 0 || height <= 0 || width * height < kMinPixels || pixels.width <= 0 ||
        pixels.height <= 0 || pixels.width > width || pixels.height > height ||
        pixels.bytes.size() != static_cast<size_t>(pixels.width) * pixels.height * 4) {
        return;
    }
    // Once per cache object and ahead of the write, so the entry about to be made is not among
    // those weighed.
    if (!pruned_) Prune();
    const uint64_t source = SourceHash(svgText);
    const std::filesystem::path file = EntryPath(source, width, height);
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kFileVersion;
    h.sourceHash = source;
    h.width = static_cast<uint32_t>(pixels.width);
    h.height = static_cast<uint32_t>(pixels.height);
    h.format = pixels.format;
    h.checksum = Checksum(pixels.bytes.data(), pixels.bytes.size());
    // Written aside and renamed: a run stopped mid-write leaves no half entry behind.
    std::string error;
    if (!WriteFileAtomically(file,
                             {std::string_view(reinterpret_cast<const char*>(&h), sizeof h),
                              std::string_view(reinterpret_cast<const char*>(pixels.bytes.data()),
                                               pixels.bytes.size())},
                             error) &&
        warn_) {
        warn_("raster cache: " + error);
    }
}

void RasterCache::Prune() {
    pruned_ = true;
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        uint64_t bytes;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    // A folder that does not exist yet sets ec, which ends the loop at once with a total of 0.
    for (auto it = std::filesystem::directory_iterator(folder_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != kExtension) continue;
        const uint64_t bytes = it->file_size(ec);
        entries.push_back({it->path(), it->last_write_time(ec), bytes});
        total += bytes;
    }
    if (total <= maxBytes_) return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        // Stopping at three quarters leaves room for new entries. With the default cap, more than
        // 64 MiB is cut to 48 MiB or less. A file that could not be removed still counts towards
        // the total.
        if (total <= maxBytes_ / 4 * 3) break;
        if (std::filesystem::remove(e.path, ec)) total -= e.bytes;
    }
}

}  // namespace qb
