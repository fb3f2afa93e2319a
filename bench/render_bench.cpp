// What a frame costs on the software renderer, offscreen: about 60 sprites, 3 drawn lines
// and 10 labels at the small window size (540x960) and at the reference screen
// (1080x1920), and what rasterising every sprite in assets/sprites costs. Compare the two
// frame sizes with each other and the masked frame with the plain one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace {

// Benchmarks of whole offscreen frames and of bare sprite rasterising. For a frame, MakeRenderer
// sets up the target and camera, LoadScene fills this struct once, and DrawFrame replays it with a
// growing frame number, so loading stays out of the timed loop. The sprite ids come from the
// renderer's own cache and are used only with that renderer. The rasterising benchmark needs no
// renderer and works on a cache of its own.
struct Scene {
    std::vector<qb::SpriteId> sprites;
    std::vector<std::vector<qb::Vec2>> lines;
    qb::SpriteId mask = qb::kNoSprite;
};

// Returns null after marking the benchmark as skipped, so the caller must test the result before
// using it.
std::unique_ptr<qb::Renderer> MakeRenderer(int w, int h, benchmark::State& state) {
    std::string error;
    auto r = qb::Renderer::CreateOffscreen(w, h, &error);
    if (!r) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    qb::Camera2D cam;
    cam.orthographicSize = 9.6f;
    r->SetCamera(cam);
    return r;
}

// Every sprite that loads, in name order, skipping the full-screen backgrounds (one of
// those is drawn on its own, first).
Scene LoadScene(qb::Renderer& r) {
    Scene s;
    for (const std::string& rel : r.sprites().ListAll()) {
        std::string error;
        const qb::SpriteId id = r.sprites().Load(rel, &error);
        // A sprite that reports an error is left out instead of ending the run, so the set can be
        // smaller than the folder.
        if (!error.empty() || rel.starts_with("bg/")) continue;
        s.sprites.push_back(id);
    }
    // DrawFrame takes an index modulo the size of this list, and the mask fallback reads its first
    // entry, so it must not stay empty.
    if (s.sprites.empty()) s.sprites.push_back(r.sprites().Load("test/square.svg"));
    s.mask = r.sprites().Load("dog/eyehole.svg");
    if (!r.sprites().IsValid(s.mask)) s.mask = s.sprites.front();
    for (int l = 0; l < 3; ++l) {
        std::vector<qb::Vec2> pts;
        for (int i = 0; i < 60; ++i) {
            const float t = static_cast<float>(i) / 59.0f;
            // Three waves of 60 points run from x = -4 to 4 around y = -3, 0 and 3; the line
            // number also shifts the phase, so their shapes differ.
            pts.push_back({-4.0f + 8.0f * t, -3.0f + 3.0f * static_cast<float>(l) +
                                                 std::sin(t * 9.0f + static_cast<float>(l))});
        }
        s.lines.push_back(std::move(pts));
    }
    return s;
}

void DrawFrame(qb::Renderer& r, const Scene& s, qb::SpriteId background, int frame, int masked) {
    r.BeginFrame({0.56f, 0.83f, 1.0f, 1.0f});
    if (r.sprites().IsValid(background)) {
        qb::SpriteDraw bg;
        bg.sprite = background;
        bg.size = r.camera().ViewSize(r.ScreenRect());
        r.DrawSprite(bg);
    }
    // Runs from 0 to 0.98 and starts again every 50 frames, so positions and some angles change
    // between frames while the load stays bounded.
    const float wobble = 0.02f * static_cast<float>(frame % 50);
    for (int i = 0; i < 60; ++i) {
        qb::SpriteDraw d;
        d.sprite = s.sprites[static_cast<size_t>(i) % s.sprites.size()];
        const qb::SvgInfo info = r.sprites().Info(d.sprite);
        const float size = 0.6f + 0.05f * static_cast<float>(i % 20);
        d.size = {size * info.Aspect(), size};
        // Ten columns by six rows: sprite 25 sits in column 5, row 2, at x = 0 plus the wobble and
        // y = -2.2.
        d.position = {-4.0f + 0.8f * static_cast<float>(i % 10) + wobble,
                      -7.0f + 2.4f * static_cast<float>(i / 10)};
        d.rotation = (i % 3 == 0) ? 12.0f * static_cast<float>(i) + 40.0f * wobble : 0.0f;
        d.flipX = i % 4 == 1;
        // Declared outside the branch because the draw below refers to it by pointer; it has to
        // live until DrawSprite is called.
        const qb::MaskShape shape{s.mask, d.position, {size, size * 0.6f}, {0.5f, 0.5f}, 0};
        if (i < masked) {
            d.mask = qb::MaskMode::VisibleInside;
            d.masks = {&shape, 1};
        }
        r.DrawSprite(d);
    }
    for (const auto& line : s.lines) {
        r.DrawLineStrip(line, 0.3f, 0.15f, {0.169f, 0.165f, 0.2f, 1}, {0.29f, 0.29f, 0.35f, 1});
    }
    // At 540x960 this is 0.5, so the first label has size 18 instead of 36 and the labels keep
    // their relative places.
    const float px = r.ScreenSize().y / 1920.0f;  // text sizes follow the reference screen
    for (int i = 0; i < 10; ++i) {
        qb::TextStyle style;
        style.size = (36.0f + 4.0f * static_cast<float>(i)) * px;
        // Only the first label changes its text from frame to frame, repeating after 100 frames;
        // the other nine stay the same.
        r.DrawText(i == 0 ? std::to_string(frame % 100) : "Level " + std::to_string(i + 1),
                   {r.ScreenSize().x * 0.5f, (100.0f + 150.0f * static_cast<float>(i)) * px},
                   style);
    }
    r.EndFrame();
}

void BM_Frame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int masked = static_cast<int>(state.range(1));
    // Multiplying before dividing keeps the integer height exact: 540 gives 960 and 1080 gives
    // 1920.
    auto r = MakeRenderer(w, w * 16 / 9, state);
    if (!r) return;
    const Scene scene = LoadScene(*r);
    const qb::SpriteId background = r->sprites().Load("bg/noon.svg");
    int frame = 0;
    DrawFrame(*r, scene, background, frame++, masked);  // rasterise outside the timing
    for (auto _ : state) {
        DrawFrame(*r, scene, background, frame++, masked);
    }
    // These are read once after the loop and are not divided by the number of iterations.
    state.counters["sprites"] = static_cast<double>(r->stats().sprites);
    state.counters["culled"] = static_cast<double>(r->stats().culled);
    state.counters["mesh_vertices"] = static_cast<double>(r->stats().meshVertices);
    state.counters["rasters"] = static_cast<double>(r->sprites().rasteriseCount());
}
BENCHMARK(BM_Frame)
    ->ArgNames({"width", "masked"})
    ->Args({540, 0})
    ->Args({1080, 0})
    ->Args({1080, 6})
    ->Unit(benchmark::kMillisecond);

// Every SVG in assets/sprites rasterised once with its long side at `range(0)` pixels.
void BM_RasteriseAll(benchmark::State& state) {
    // Unlike the frame scene, this set keeps the full-screen backgrounds.
    qb::SpriteCache cache;
    std::vector<qb::SpriteId> ids;
    for (const std::string& rel : cache.ListAll()) {
        const qb::SpriteId id = cache.Load(rel);
        if (cache.IsValid(id)) ids.push_back(id);
    }
    if (ids.empty()) {
        state.SkipWithError("no sprites in assets/sprites");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (const qb::SpriteId id : ids) {
            const qb::SvgInfo info = cache.Info(id);
            // Scales the longer side to the requested length and keeps the aspect: a 200x100
            // sprite at 512 gets k = 2.56 and becomes 512x256. Rounding up keeps a very thin
            // sprite at least one pixel wide.
            const float k = static_cast<float>(side) / std::max(info.width, info.height);
            auto s = cache.Rasterise(id, static_cast<int>(std::ceil(info.width * k)),
                                     static_cast<int>(std::ceil(info.height * k)));
            benchmark::DoNotOptimize(s.get());
        }
    }
    state.counters["svgs"] = static_cast<double>(ids.size());
    // One iteration covers the whole set, so the reported time is for all sprites together, while
    // the item rate counts single sprites.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(BM_RasteriseAll)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
