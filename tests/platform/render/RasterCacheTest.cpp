/*
 * Checks the disk cache that keeps rasterised pictures between runs, both through the renderer and
 * on its own. Entries are written with Keep and read back with Find or FindInto, while the tests
 * look into the folder directly to count, damage or age the files. Most tests use a fresh
 * temporary folder and a patterned picture, so that file counts are exact and misplaced bytes are
 * noticed. Problems reach the tests through the callback given to the cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "TestTempFolder.h"
#include "platform/render/RasterCache.h"

namespace {

using namespace qbtest;
using qb::RasterCache;

std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // With the error code a folder that doesn't exist gives an empty list instead of an exception.
    // The order of the entries is unspecified.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        out.push_back(e.path());
    return out;
}

// Pixels with a different value in every byte, so a shifted row or a lost byte shows.
RasterCache::Pixels Pattern(int w, int h) {
    RasterCache::Pixels px{w, h, 0x16762004u /* RGBA32 on little-endian */, {}};
    px.bytes.resize(static_cast<size_t>(w) * h * 4);
    // Multiplying by 7 alone would repeat every 256 bytes; the slow second term breaks that. Byte
    // 256 gives 1792, which wraps to 0, plus 1, so it differs from byte 0.
    for (size_t i = 0; i < px.bytes.size(); ++i)
        px.bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return px;
}

TEST_F(RenderTest, ASpriteReadBackFromTheDiskCacheDrawsTheSamePixels) {
    qb::test::TempFolder tmp;
    const std::filesystem::path folder = tmp.Path() / "raster-cache";
    std::vector<std::string> problems;
    r_->sprites().UseDiskCache(
        std::make_unique<RasterCache>(folder, qb::SpriteCache::RasteriserVersion(),
                                      [&](const std::string& p) { problems.push_back(p); }));
    const qb::SpriteId backdrop = Sprite("bg/morning.svg");
    auto draw = [&] {
        return Frame([&](qb::Renderer& r) {
            qb::SpriteDraw d;
            d.sprite = backdrop;
            // At 50 pixels per unit this is 540 by 960, so the sprite covers the whole frame and
            // every pixel takes part in the comparison.
            d.size = {10.8f, 19.2f};
            r.DrawSprite(d);
        });
    };
    const qb::FrameImage fresh = draw();
    ASSERT_EQ(Entries(folder).size(), 1u);
    // Without dropping the textures the second draw could reuse the one in memory and never touch
    // the disk.
    r_->sprites().ClearTextures();
    const qb::FrameImage cached = draw();
    EXPECT_TRUE(fresh.pixels == cached.pixels);
    EXPECT_TRUE(problems.empty());
}

TEST(RasterCache, DamagedEntriesAreReportedRemovedAndMadeAgain) {
    const std::string svg = "<svg viewBox='0 0 8 8'/>";
    const RasterCache::Pixels px = Pattern(80, 70);
    // A case without a damage function is cut short with resize_file below, since a stream can't
    // shrink a file.
    const struct {
        const char* what;
        std::function<void(std::fstream&, std::uintmax_t size)> damage;
        const char* message;
    } cases[] = {
        {"cut in the header", nullptr, "shorter than its header"},
        {"cut in the pixels", nullptr, "cut short"},
        {"another magic", [](std::fstream& f, std::uintmax_t) { f.seekp(0), f.put('X'); },
         "not a raster of this version"},
        {"a pixel changed",
         [](std::fstream& f, std::uintmax_t size) {
             // The ninth byte from the end belongs to the pixels, at index 22391 of 22400, where
             // Pattern put 154. Writing 127 there is therefore a real change.
             f.seekp(static_cast<std::streamoff>(size) - 9), f.put('\x7f');
         },
         "do not match their checksum"},
        {"a larger size than asked for",
         [](std::fstream& f, std::uintmax_t) {
             const uint32_t w = 4000;
             // The stored width sits at offset 16. Changing it from 80 to 4000 must be reported as
             // a mismatch with the request, not as missing pixels.
             f.seekp(16), f.write(reinterpret_cast<const char*>(&w), 4);
         },
         "another picture"},
        {"data after the pixels",
         [](std::fstream& f, std::uintmax_t size) {
             f.seekp(static_cast<std::streamoff>(size)), f.put('!');
         },
         "followed by other data"},
    };
    for (const auto& c : cases) {
        qb::test::TempFolder tmp;
        std::vector<std::string> problems;
        RasterCache cache(tmp.Path(), "r1", [&](const std::string& p) { problems.push_back(p); });
        cache.Keep(svg, 80, 70, px);
        ASSERT_EQ(Entries(tmp.Path()).size(), 1u) << c.what;
        const std::filesystem::path file = Entries(tmp.Path())[0];
        const std::uintmax_t size = std::filesystem::file_size(file);
        if (c.damage) {
            // Opening for both reading and writing keeps the existing content; writing alone would
            // empty the file. The stream closes at the end of this block, so the damage is on disk
            // before Find reads it.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            c.damage(f, size);
        } else {
            std::filesystem::resize_file(
                file, std::string(c.what) == "cut in the header" ? 20 : size - 100);
        }
        EXPECT_FALSE(cache.Find(svg, 80, 70)) << c.what;
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_NE(problems[0].find(file.string()), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.message), std::string::npos) << c.what << ": " << problems[0];
        EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
        // Removing the bad file must leave room for a good one: the same key is kept and found
        // again with the original bytes.
        cache.Keep(svg, 80, 70, px);
        const auto again = cache.Find(svg, 80, 70);
        ASSERT_TRUE(again) << c.what;
        EXPECT_TRUE(again->bytes == px.bytes) << c.what;
    }
}

// Read into rows wider than the picture's (a texture's pitch), each row lands in place.
TEST(RasterCache, AnEntryReadIntoPaddedRowsKeepsEachRow) {
    qb::test::TempFolder tmp;
    const std::string svg = "<svg viewBox='0 0 8 8'/>";
    const RasterCache::Pixels px = Pattern(81, 70);
    RasterCache cache(tmp.Path(), "r1");
    cache.Keep(svg, 81, 70, px);
    // A row holds 81 * 4 = 324 bytes and the pitch is 336, so row 1 starts at 324 in the picture
    // but at 336 in the buffer.
    const int pitch = 81 * 4 + 12;
    std::vector<uint8_t> rows(static_cast<size_t>(pitch) * 70, 0);
    // The callback learns the size and format first, then sets the pitch and returns where the
    // rows go.
    ASSERT_TRUE(cache.FindInto(svg, 81, 70, [&](int w, int h, uint32_t format, int& p) {
        EXPECT_EQ(w, 81);
        EXPECT_EQ(h, 70);
        EXPECT_EQ(format, px.format);
        p = pitch;
        return rows.data();
    }));
    for (size_t y = 0; y < 70; ++y)
        ASSERT_TRUE(std::equal(px.bytes.begin() + y * 81 * 4, px.bytes.begin() + (y + 1) * 81 * 4,
                               rows.begin() + y * pitch))
            << "row " << y;
    // The entry was read successfully just above, so the null destination is what makes this call
    // fail.
    EXPECT_FALSE(cache.FindInto(svg, 81, 70, [](int, int, uint32_t, int&) -> uint8_t* {
        return nullptr;
    })) << "no room given";
}

TEST(RasterCache, AnEntryIsFoundOnlyForItsPictureSizeAndRasteriser) {
    qb::test::TempFolder tmp;
    const std::string svg = "<svg viewBox='0 0 8 8'><rect width='8' height='8'/></svg>";
    RasterCache cache(tmp.Path(), "r1");
    cache.Keep(svg, 80, 70, Pattern(80, 70));
    cache.Keep(svg, 16, 16, Pattern(16, 16));  // quick to make again: not kept
    EXPECT_EQ(Entries(tmp.Path()).size(), 1u);
    EXPECT_TRUE(cache.Find(svg, 80, 70));
    EXPECT_FALSE(cache.Find(svg + " ", 80, 70)) << "an edited picture";
    EXPECT_FALSE(cache.Find(svg, 96, 70)) << "another size";
    // This second cache shares the folder but has another version string, so the file on disk must
    // not match.
    EXPECT_FALSE(RasterCache(tmp.Path(), "r2").Find(svg, 80, 70)) << "another rasteriser";
}

TEST(RasterCache, PruningDropsTheLeastRecentlyUsedEntries) {
    qb::test::TempFolder tmp;
    // An entry takes 40 bytes besides its four bytes per pixel, 40040 in all, which lets the
    // limits below be given in whole entries.
    const uint64_t entry = 40 + 100 * 100 * 4;
    RasterCache filler(tmp.Path(), "r1", {}, 100 * entry);  // no pruning while filling
    for (int i = 0; i < 4; ++i)
        filler.Keep("pic" + std::to_string(i), 100, 100, Pattern(100, 100));
    // Equal old times leave the Find below as the only thing that sets one entry apart, so it has
    // to refresh the time of pic0 for that entry to survive.
    for (const auto& e : Entries(tmp.Path()))  // all of them old ...
        std::filesystem::last_write_time(
            e, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    RasterCache cache(tmp.Path(), "r1", {}, 3 * entry);
    EXPECT_TRUE(cache.Find("pic0", 100, 100));        // ... but the one just used
    cache.Keep("pic4", 100, 100, Pattern(100, 100));  // prunes 4 entries to 2, then adds
    EXPECT_EQ(Entries(tmp.Path()).size(), 3u);
    EXPECT_TRUE(cache.Find("pic0", 100, 100));
    EXPECT_TRUE(cache.Find("pic4", 100, 100));
}

}  // namespace
