// Cost of drawing in the real level scene: one accepted point of a stroke already N points
// long (outline rebuild, collider update, and the rebuild of the collider's physics shapes
// in the physics step that follows), the finish of such a stroke, and the physics steps
// after it. The outline construction alone is the baseline in the same run; a frame at 60
// frames per second has 16.7 ms. Strokes are a gentle wave, or rows of a zig-zag folded
// down the screen (and, for the worst frame, a scribbled star and a run of loops); the "tapered"
// variant uses widths 0.1 to 0.3, so that every outline point moves when a point is added (the
// game's own widths are equal).

#pragma GCC diagnostic ignored "-Warray-bounds"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "drawing/DrawingManager.h"
#include "drawing/LineGeometry.h"
#include "level/GameController.h"
#include "platform/app/AppHooks.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"
#include "platform/core/Runtime.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonDecomposer.h"
#include "platform/physics/TargetJoint2D.h"

namespace {

// Strokes with points 0.1 apart: a gentle wave drawn to the right, and rows of a zig-zag
// folded down the screen (right-angle corners, where the outline overlaps itself).
qb::Vec2 WavePoint(int i) {
    const float t = static_cast<float>(i) * 0.1f;
    return {-3.0f + 0.98f * t, 4.0f + 0.8f * std::sin(t * 0.3f)};
}
qb::Vec2 RowsPoint(int i) {
    const float t = static_cast<float>(i) * 0.1f;
    const int row = static_cast<int>(t / 6.0f);
    const float along = std::fmod(t, 6.0f);
    const float x = (row % 2 == 0) ? -3.0f + along : 3.0f - along;
    return {x, 5.0f - 0.3f * static_cast<float>(row) + 0.15f * std::sin(t * 3.0f)};
}
// Strokes that hurt: a five-pointed star scribbled over and over (long straight edges
// crossing each other), and small loops drawn along the screen, each crossing the last.
qb::Vec2 StarPoint(int i) {
    const float t = static_cast<float>(i) * 0.1f;  // distance along the star's edges
    constexpr float kEdge = 5.7f;                  // a star of radius 3
    const int edge = static_cast<int>(t / kEdge);
    const float along = std::fmod(t, kEdge) / kEdge;
    auto corner = [](int k) {
        const float a = 1.5707963f + static_cast<float>(k % 5) * 2.0f * 2.5132741f;
        return qb::Vec2{3.0f * std::cos(a), 1.0f + 3.0f * std::sin(a)};
    };
    const qb::Vec2 a = corner(edge), b = corner(edge + 1);
    return {a.x + (b.x - a.x) * along, a.y + (b.y - a.y) * along};
}
qb::Vec2 LoopsPoint(int i) {
    const float t = static_cast<float>(i) * 0.1f;
    const float x = -3.5f + std::fmod(t * 0.12f, 7.0f);
    const float row = std::floor(t * 0.12f / 7.0f);
    return {x + 0.6f * std::cos(t * 1.6f), 4.0f - 0.8f * row + 0.6f * std::sin(t * 1.6f)};
}
using Pattern = qb::Vec2 (*)(int);

class Scene {
  public:
    Scene(bool tapered, Pattern pattern) : pattern_(pattern) {
        qb::LaunchOptions options;
        options.headless = true;
        qb::Report report;
        qb::AppHooks hooks;
        std::string error;
        content::InstallGame(rt, options, report, hooks, error);
        rt.scenes().LoadScene(rt, "GamePlay");
        if (tapered) {
            manager().widthStart = 0.1f;
            manager().widthEnd = 0.3f;
        }
        for (int i = 0; i < 10; ++i)
            rt.Frame(1.0f / 60.0f);
    }
    DrawingManager& manager() { return *DrawingManager::instance; }
    void PointerAt(qb::Vec2 p) { manager().mousePointer->transform().SetPosition(p); }
    /// Starts a stroke at `p` as a touch does: with `pulled`, the pointer then follows the
    /// finger on its target joint as a solid circle of the line's width, so the stroke
    /// slides along blocks instead of passing through them (what the game's drawing does);
    /// otherwise every point is placed exactly where the finger is.
    void StartStroke(qb::Vec2 p, bool pulled) {
        pulled_ = pulled;
        PointerAt(p);
        qb::GameObject& pointer = *manager().mousePointer;
        if (pulled) {
            const float w = manager().widthEnd;
            pointer.transform().SetLocalScale({w, w, w});
            pointer.GetComponent<qb::CircleCollider2D>()->SetIsTrigger(false);
            pointer.GetComponent<qb::TargetJoint2D>()->SetTarget(p);
        }
        manager().StarPrefab();
    }
    /// The finger at `p`: the pointer goes there at once, or is pulled there by the steps.
    void FingerAt(qb::Vec2 p) {
        if (pulled_) {
            manager().mousePointer->GetComponent<qb::TargetJoint2D>()->SetTarget(p);
        } else {
            PointerAt(p);
        }
    }
    /// Starts a stroke and grows it to `points` accepted points.
    void Grow(int points) {
        PointerAt(pattern_(0));
        manager().StarPrefab();
        for (int i = 1; i <= points; ++i) {
            AddPoint(i);
            ForceShapes();
        }
    }
    void AddPoint(int i) {
        PointerAt(pattern_(i));
        manager().DrawVisibleLine();
    }
    // Shapes are rebuilt lazily, before the next physics step: the step that follows an
    // accepted point in a frame (at 60 frames per second most frames have one).
    static void ForceShapes() { qb::PhysicsWorld::Get().PhysicsStep(qb::Clock::kFixedDeltaTime); }

    qb::Vec2 Point(int i) const { return pattern_(i); }

    qb::Runtime rt;

  private:
    Pattern pattern_;
    bool pulled_ = false;
};

void AcceptedPoint(benchmark::State& state, bool tapered, Pattern pattern) {
    const int points = static_cast<int>(state.range(0));
    Scene scene(tapered, pattern);
    scene.Grow(points);
    int next = points + 1;
    for (auto _ : state) {
        scene.AddPoint(next++);
        Scene::ForceShapes();
    }
    state.counters["outline_points"] = static_cast<double>(scene.manager().newVerticies2.size());
}

void BM_AcceptedPoint(benchmark::State& state) {
    AcceptedPoint(state, false, WavePoint);
}
void BM_AcceptedPointRows(benchmark::State& state) {
    AcceptedPoint(state, false, RowsPoint);
}
void BM_AcceptedPointTapered(benchmark::State& state) {
    AcceptedPoint(state, true, WavePoint);
}
// A fixed number of iterations keeps the stroke within a few points of its length.
BENCHMARK(BM_AcceptedPoint)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AcceptedPointRows)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AcceptedPointTapered)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);

// The drawing step alone (outline and collider points), without the shape rebuild.
// The worst frame while drawing a whole stroke from its first point, finish included: each
// accepted point with the physics step after it, then EndDrawing and its step. Counters:
// worst_ms (the longest of those frames), mean_ms per point and finish_ms. With "pulled" 1
// the pointer follows the finger on its joint as in play (see Scene::StartStroke), one
// frame per finger position; the points it accepts are counted in accepted_points.
void BM_WorstFrameWhileDrawing(benchmark::State& state) {
    static constexpr Pattern kPatterns[] = {WavePoint, RowsPoint, StarPoint, LoopsPoint};
    const int points = static_cast<int>(state.range(0));
    const Pattern pattern = kPatterns[state.range(1)];
    const bool pulled = state.range(2) != 0;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    double worst = 0, total = 0, finish = 0;
    std::optional<Scene> scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.reset();
        scene.emplace(false, pattern);
        scene->StartStroke(pattern(0), pulled);
        state.ResumeTiming();
        for (int i = 1; i <= points; ++i) {
            const auto t0 = Clock::now();
            scene->FingerAt(pattern(i));
            scene->manager().DrawVisibleLine();
            Scene::ForceShapes();
            const double frame = ms(Clock::now() - t0);
            worst = std::max(worst, frame);
            total += frame;
        }
        if (!pulled) scene->PointerAt(scene->Point(points + 1));
        const auto t0 = Clock::now();
        scene->manager().EndDrawing();
        Scene::ForceShapes();
        finish = ms(Clock::now() - t0);
        worst = std::max(worst, finish);
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = total / std::max(1.0, double(points) * double(state.iterations()));
    state.counters["finish_ms"] = finish;
    state.counters["accepted_points"] =
        static_cast<double>(scene ? scene->manager().newVerticies.size() : 0);
}
BENCHMARK(BM_WorstFrameWhileDrawing)
    ->ArgsProduct({{1000, 2000}, {0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"points", "stroke", "pulled"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_DrawingStepOnly(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    Scene scene(false, WavePoint);
    scene.Grow(points);
    int next = points + 1;
    for (auto _ : state)
        scene.AddPoint(next++);
}
BENCHMARK(BM_DrawingStepOnly)->Arg(1000)->Iterations(60)->Unit(benchmark::kMicrosecond);

// The decomposition of the outline into convex pieces alone, as the collider does it: the
// outline while drawing (its newest point takes an upward normal, which crosses the ring at
// its tip for strokes drawn rightwards) and the finished outline of the same centre line.
void BM_DecomposeOutline(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    Scene scene(false, state.range(1) ? RowsPoint : WavePoint);
    scene.Grow(points);
    std::vector<qb::Vec2> ring = scene.manager().newVerticies2;
    if (state.range(2)) {
        std::vector<qb::Vec2> centre = scene.manager().newVerticies;
        centre.push_back(scene.Point(points + 1));
        float angle = 0.0f;
        LineGeometry::BuildOutline(centre, scene.manager().widthStart, scene.manager().widthEnd,
                                   true, angle, ring);
    }
    size_t pieces = 0;
    for (auto _ : state) {
        const qb::PolygonDecomposition d = qb::PolygonDecomposer::Decompose(ring);
        pieces = d.pieces.size();
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_DecomposeOutline)
    ->ArgsProduct({{300, 1000, 2000}, {0, 1}, {0, 1}})
    ->ArgNames({"points", "rows", "final"})
    ->Unit(benchmark::kMicrosecond);

// Counters: end_drawing_ms (EndDrawing, which builds the finished collider) and step_ms
// (the physics step after it, the new body's first), means per finish.
void BM_EndDrawing(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const Pattern pattern = state.range(1) ? RowsPoint : WavePoint;
    using Clock = std::chrono::steady_clock;
    double endMs = 0, stepMs = 0;
    std::optional<Scene> scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.reset();  // the previous scene goes before the next runtime starts
        scene.emplace(false, pattern);
        scene->Grow(points);
        scene->PointerAt(scene->Point(points + 1));
        state.ResumeTiming();
        const auto t0 = Clock::now();
        scene->manager().EndDrawing();
        const auto t1 = Clock::now();
        Scene::ForceShapes();
        endMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        stepMs += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["end_drawing_ms"] = endMs / n;
    state.counters["step_ms"] = stepMs / n;
}
BENCHMARK(BM_EndDrawing)
    ->ArgsProduct({{300, 1000, 2000}, {0, 1}})
    ->ArgNames({"points", "rows"})
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

// The physics steps right after the finish: the line has just become a dynamic body, and
// a long stroke across the layout touches the floor and the blocks with many pieces.
void BM_StepsAfterFinish(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const Pattern pattern = state.range(1) ? RowsPoint : WavePoint;
    const int step = static_cast<int>(state.range(2));
    std::optional<Scene> scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.reset();
        scene.emplace(false, pattern);
        scene->Grow(points);
        scene->PointerAt(scene->Point(points + 1));
        scene->manager().EndDrawing();
        for (int i = 0; i < step; ++i)
            Scene::ForceShapes();
        state.ResumeTiming();
        Scene::ForceShapes();
    }
}
BENCHMARK(BM_StepsAfterFinish)
    ->ArgsProduct({{300, 1000, 2000}, {0, 1}, {0, 30}})
    ->ArgNames({"points", "rows", "step"})
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

// Baseline: the outline construction alone for a centre line of N points.
void BM_OutlineOnly(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    std::vector<qb::Vec2> centre;
    for (int i = 0; i <= points; ++i)
        centre.push_back(WavePoint(i));
    centre.push_back(centre.back());
    std::vector<qb::Vec2> outline;
    float angle = 0.0f;
    for (auto _ : state) {
        LineGeometry::BuildOutline(centre, 0.1f, 0.3f, false, angle, outline);
        benchmark::DoNotOptimize(outline.data());
    }
}
BENCHMARK(BM_OutlineOnly)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
