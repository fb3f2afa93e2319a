// Frame time of a Sandbox-like scene drawn offscreen on the software renderer: a sky
// picture, ground, a dozen blocks and balls turning every frame, a drawn line, a world
// label and a canvas with a panel, a button, a label and a bar. Baseline: the same frame
// with only the camera's background, so the ratio shows what the scene itself costs.
// Both run at 540x960 (the default window) and 1080x1920 (the reference phone), the
// scene also with its blocks at rest.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace {

// The runtime sits on the heap, so its address stays the same when a Scene is returned or moved.
// The raw pointers only borrow from it and must not be used once rt is gone.
struct Scene {
    std::unique_ptr<qb::Runtime> rt = std::make_unique<qb::Runtime>();
    qb::RenderSystem* system = nullptr;
    std::vector<qb::GameObject*> moving;
};

// Hands back the component instead of the object, so a caller that wants to turn the sprite goes
// on through gameObject(). The sky passes order -100, below the default 0 that the other sprites
// keep.
qb::SpriteRenderer* AddSprite(qb::Runtime& rt, const std::string& name, const std::string& file,
                              qb::Vec2 at, qb::Vec2 size, int order = 0) {
    qb::GameObject* go = rt.CreateObject(name);
    go->transform().SetPosition(at);
    auto* sr = go->AddComponent<qb::SpriteRenderer>();
    sr->sprite = file;
    sr->size = size;
    sr->sortingOrder = order;
    return sr;
}

// Builds the camera first and returns early when withContent is false, so the baseline and the
// full scene share the same runtime, renderer and camera setup. In that case moving stays empty.
Scene MakeScene(int width, int height, bool withContent) {
    Scene s;
    qb::Runtime& rt = *s.rt;
    std::string error;
    auto rs = qb::RenderSystem::CreateOffscreen(rt, width, height, &error);
    // Without a renderer there is nothing to time, so the process ends with status 1 and prints no
    // figures.
    if (!rs) {
        fprintf(stderr, "render_scene_bench: %s\n", error.c_str());
        std::exit(1);
    }
    // The runtime takes over the render system here and rs is empty afterwards. The returned
    // pointer is kept because RunFrames reads the renderer's statistics through it.
    s.system = rt.AddSystem(std::move(rs));
    rt.CreateObject("Main Camera")->AddComponent<qb::Camera>()->orthographicSize = 8;
    if (!withContent) return s;

    // The sky is 9 by 16, the same shape as both frame sizes: 540/960 and 1080/1920 are both
    // 0.5625.
    AddSprite(rt, "Sky", "bg/noon.svg", {0, 0}, {9, 16}, -100);
    AddSprite(rt, "Ground", "blocks/ground_8x1.svg", {0, -6.5f}, {9, 1.125f});
    // Lays twelve boxes in four columns and three rows, with integer division giving the row. For
    // i = 5 the column is 1 and the row 1, so the box lands at x = -1, y = -3.8, and 5 % 3 = 2
    // picks the crate. Unit boxes stand 1.2 apart vertically, so they are clear of each other at
    // rest, but at 45 degrees their corners reach about 1.41 and the rows overlap.
    for (int i = 0; i < 12; ++i) {
        const char* file = i % 3 == 0   ? "blocks/stone_1x1.svg"
                           : i % 3 == 1 ? "blocks/wood_1x1.svg"
                                        : "blocks/crate_1x1.svg";
        s.moving.push_back(&AddSprite(rt, "Box" + std::to_string(i + 1), file,
                                      {-3.0f + float(i % 4) * 2.0f, -5.0f + float(i / 4) * 1.2f},
                                      {1, 1})
                                ->gameObject());
    }
    // Six balls spread evenly from x = -3.5 to x = 3.5, since 5 * 1.4 = 7.
    for (int i = 0; i < 6; ++i) {
        s.moving.push_back(&AddSprite(rt, "Ball" + std::to_string(i + 1), "ui/coin.svg",
                                      {-3.5f + float(i) * 1.4f, 2.0f}, {0.8f, 0.8f})
                                ->gameObject());
    }
    auto* line = rt.CreateObject("Line")->AddComponent<qb::LineRenderer>();
    std::vector<qb::Vec3> points;
    // The inclusive bound gives 121 points, so t reaches exactly 1 and the line ends at x = 3.5.
    // The sine runs over 12 radians, a little under two waves; at i = 60, t is 0.5 and the point
    // is about (0, 4.28).
    for (int i = 0; i <= 120; ++i) {
        const float t = float(i) / 120.0f;
        points.push_back({-3.5f + 7.0f * t, 4.5f + 0.8f * std::sin(t * 12.0f), 0});
    }
    line->SetPositions(points);
    line->startWidth = line->endWidth = 0.15f;
    line->startColor = {0.169f, 0.165f, 0.2f, 1};
    line->endColor = {0.29f, 0.29f, 0.35f, 1};
    auto* label = rt.CreateObject("Label")->AddComponent<qb::TextMesh>();
    label->text = "Sandbox";
    label->fontSize = 0.5f;
    label->transform().SetPosition(qb::Vec2{0, 6});

    qb::GameObject* canvas = qb::UiBuilder::CanvasRoot(rt, "Canvas");
    qb::Image* panel = qb::UiBuilder::Panel(canvas->transform(), "Panel", {0.1f, 0.78f},
                                            {0.9f, 0.95f}, qb::Color::White(), "ui/panel_wide.svg");
    qb::UiBuilder::Label(panel->transform(), "Title", "Level 1", {0.5f, 0.6f}, {}, {600, 90}, 64);
    qb::Image* bar = qb::UiBuilder::Picture(panel->transform(), "Bar", {0.5f, 0.3f}, {}, {580, 36},
                                            qb::Color::White(), "ui/progress_fill_blue.svg");
    bar->fillMethod = qb::FillMethod::Horizontal;
    bar->SetFillAmount(0.6f);
    qb::UiBuilder::ButtonWithLabel(canvas->transform(), "btnPlay", "Play", {0.5f, 0.1f}, {},
                                   {420, 150}, {}, qb::Color::White(), "ui/button_green.svg");
    return s;
}

// Shared body of the three frame benchmarks. Scene building and the two warm-up frames stay
// outside the state loop, so they are not timed.
void RunFrames(benchmark::State& state, bool withContent, bool turning = true) {
    // The two ranges come from Args in the registrations below: width first, then height.
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    Scene s = MakeScene(w, h, withContent);
    s.rt->RunFrames(2);  // rasterise every sprite once before timing
    float angle = 0;
    for (auto _ : state) {
        // The step is added before the rotation is set, so the first timed frame of a turning
        // scene is already at 3. At rest the angle stays 0 but SetRotation is still called, which
        // keeps the loop's own work alike in both variants.
        if (turning) angle += 3.0f;
        for (qb::GameObject* go : s.moving)
            go->transform().SetRotation(angle);
        // The loop drives the runtime by hand, so it opens each input frame itself before
        // stepping. The fixed step of 1/60 second keeps the simulated time per frame the same
        // however long drawing takes.
        s.rt->input().BeginFrame();
        s.rt->Frame(1.0f / 60.0f);
    }
    const qb::FrameStats& stats = s.system->renderer().stats();
    // A plain counter is reported as it stands, not divided by iterations or time.
    state.counters["sprites"] = stats.sprites;
    // A rate counter is divided by the measured seconds, which are CPU time unless UseRealTime is
    // set: 300 iterations in 2 seconds show as 150.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BackgroundOnly(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_SandboxScene(benchmark::State& state) {
    RunFrames(state, true);
}
// The same scene with nothing turning: what the software renderer's rotated copies cost.
void BM_SandboxSceneAtRest(benchmark::State& state) {
    RunFrames(state, true, false);
}

// Each Args pair becomes a separate run. The second size has four times the pixels of the first,
// 2,073,600 against 518,400, which shows how the cost grows with resolution.
BENCHMARK(BM_BackgroundOnly)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SandboxScene)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SandboxSceneAtRest)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
