// Cost of turning a drawn stroke's outline into Box2D pieces, for a short and a long stroke.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/PolygonDecomposer.h"

namespace {

// Outline of a stroke along `centre` whose width tapers from `start` to `end`: the left
// side forward, then the right side backward, as the drawing code builds it.
// With `drawing`, the newest point's normal is turned around, as in the outline of a stroke
// still being drawn (the newest point has no direction yet and takes a fixed normal, which
// points the wrong way for most directions): the two sides cross just before the tip.
std::vector<qb::Vec2> Outline(const std::vector<qb::Vec2>& centre, float start, float end,
                              bool drawing = false) {
    const int points = static_cast<int>(centre.size());
    std::vector<qb::Vec2> left, right;
    for (int i = 0; i < points; ++i) {
        const qb::Vec2 d = centre[std::min(i + 1, points - 1)] - centre[std::max(i - 1, 0)];
        const float side = drawing && i == points - 1 ? -1.0f : 1.0f;
        const qb::Vec2 normal = qb::Vec2{-d.y, d.x}.Normalized() * side;
        const float t = static_cast<float>(i) / static_cast<float>(points - 1);
        const float half = 0.5f * (start + (end - start) * t);
        left.push_back(centre[i] + normal * half);
        right.push_back(centre[i] - normal * half);
    }
    std::vector<qb::Vec2> ring(left);
    ring.insert(ring.end(), right.rbegin(), right.rend());
    return ring;
}

// A wavy centre line 8 m long, width tapering from 0.3 to 0.1.
std::vector<qb::Vec2> TaperedStroke(int points, bool drawing = false) {
    std::vector<qb::Vec2> centre;
    for (int i = 0; i < points; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(points - 1);
        centre.push_back({8.0f * t, 0.8f * std::sin(t * 12.0f) + 0.3f * std::sin(t * 31.0f)});
    }
    return Outline(centre, 0.3f, 0.1f, drawing);
}

// Times the decomposition of one ring and reports its size and the pieces it gave.
void TimeDecompose(benchmark::State& state, const std::vector<qb::Vec2>& ring) {
    size_t pieces = 0;
    for (auto _ : state) {
        const qb::PolygonDecomposition d = qb::PolygonDecomposer::Decompose(ring);
        pieces = d.pieces.size();
        benchmark::DoNotOptimize(d.area);
    }
    state.counters["ring_points"] = static_cast<double>(ring.size());
    state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_DecomposeTaperedStroke(benchmark::State& state) {
    const std::vector<qb::Vec2> ring = TaperedStroke(static_cast<int>(state.range(0)));
    TimeDecompose(state, ring);
}
BENCHMARK(BM_DecomposeTaperedStroke)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same stroke while it is being drawn: the crossing at its tip is the only one.
void BM_DecomposeStrokeBeingDrawn(benchmark::State& state) {
    const std::vector<qb::Vec2> ring = TaperedStroke(static_cast<int>(state.range(0)), true);
    TimeDecompose(state, ring);
}
BENCHMARK(BM_DecomposeStrokeBeingDrawn)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A stroke drawn as a loop crosses itself: the outline then takes the path through the
// polygon union and the cut that opens the loop's empty inside.
void BM_DecomposeLoopingStroke(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    std::vector<qb::Vec2> centre;
    for (int i = 0; i < points; ++i) {
        const float t = -1.6f + 3.2f * static_cast<float>(i) / static_cast<float>(points - 1);
        centre.push_back(qb::Vec2{t * t - 1.0f, t * t * t - t} * 3.0f);
    }
    const std::vector<qb::Vec2> ring = Outline(centre, 0.3f, 0.1f);
    TimeDecompose(state, ring);
}
BENCHMARK(BM_DecomposeLoopingStroke)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The polygon union alone, the part that resolves self-crossings: the baseline the full
// decomposition is compared with.
void BM_NonZeroUnionOnly(benchmark::State& state) {
    const std::vector<qb::Vec2> ring = TaperedStroke(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(qb::PolygonDecomposer::NonZeroArea(ring));
}
BENCHMARK(BM_NonZeroUnionOnly)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
