// What evaluating rigs costs per frame: 30 rigs of 20 parts, each part keyed in rotation,
// position and scale with a sprite swap. Compare:
//  - PoseOnly: the tracks and the pose alone (no objects);
//  - RigFrame: a whole runtime frame with 30 RigAnimators posing their part objects,
//    against BaselineFrame, the same 630 objects and renderers with nothing animating;
//  - DogRigFrame: 30 of the game's own dog rigs in a frame (when assets/rigs has them).
// Tweens: 100 running punch tweens against an empty frame with the TweenSystem installed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/RigAnimationState.h"
#include "platform/anim/RigAnimator.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TweenSystem.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr int kRigs = 30;
constexpr int kParts = 20;

// A rig of kParts parts in a shallow tree (each part hangs off part i / 3), one looping
// animation keying every part.
std::string WriteBenchRig() {
    std::string parts, tracks;
    for (int i = 0; i < kParts; ++i) {
        const std::string name = "p" + std::to_string(i);
        const std::string parent = i == 0 ? "" : "p" + std::to_string(i / 3);
        parts += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "parent": ")" + parent +
                 R"(", "sprite": "s.svg", "x": 0.1, "y": 0.2, "width": 0.5, "height": 0.5})";
        const std::string keys = R"([[0, 0], [0.3, 5], [0.6, -5], [0.9, 3], [1.2, 0]])";
        for (const char* property : {"rotation", "x", "y", "scaleX"}) {
            const std::string k =
                std::string(property) == "scaleX" ? R"([[0, 1], [0.6, 1.1], [1.2, 1]])" : keys;
            tracks += std::string(tracks.empty() ? "" : ",") + R"({"part": ")" + name +
                      R"(", "property": ")" + property + R"(", "keys": )" + k + "}";
        }
        if (i % 4 == 0) {
            tracks += R"(,{"part": ")" + name +
                      R"(", "property": "sprite", "keys": [[0, "s.svg"], [0.6, "t.svg"]]})";
        }
    }
    const auto path = std::filesystem::temp_directory_path() / "qb_anim_bench_rig.json";
    std::ofstream(path) << R"({"parts": [)" << parts
                        << R"(], "animations": {"move": {"duration": 1.2, "tracks": [)" << tracks
                        << "]}}}";
    return path.string();
}

const std::string& BenchRig() {
    static const std::string path = WriteBenchRig();
    return path;
}

void PoseOnly(benchmark::State& state) {
    const auto data = qb::RigData::Load(BenchRig());
    std::vector<qb::RigSkeleton> skeletons(kRigs, qb::RigSkeleton(data));
    std::vector<qb::RigAnimationState> states(kRigs);
    for (auto& s : states)
        s.SetAnimation(0, *data->FindAnimation("move"), true);
    std::vector<qb::RigAnimationState::CompleteEvent> events;
    for (auto _ : state) {
        for (int i = 0; i < kRigs; ++i) {
            events.clear();
            states[i].Update(1.0 / 60.0, events);
            states[i].Apply(skeletons[i]);
        }
        benchmark::DoNotOptimize(skeletons.front().parts().back().worldPosition);
    }
    state.counters["parts/frame"] = kRigs * kParts;
}
BENCHMARK(PoseOnly);

void RigFrame(benchmark::State& state) {
    qb::Runtime rt;
    for (int i = 0; i < kRigs; ++i) {
        rt.BeginBuild();
        auto* rig = rt.CreateObject("rig")->AddComponent<qb::RigAnimator>();
        rig->skeletonData = BenchRig();
        rig->animationName = "move";
        rt.EndBuild();
    }
    rt.Frame(1.0f / 60);
    for (auto _ : state)
        rt.Frame(1.0f / 60);
    state.counters["objects"] = static_cast<double>(rt.objectCount());
}
BENCHMARK(RigFrame);

void BaselineFrame(benchmark::State& state) {
    qb::Runtime rt;
    for (int i = 0; i < kRigs; ++i) {
        qb::GameObject* root = rt.CreateObject("rig");
        for (int p = 0; p < kParts; ++p)
            rt.CreateObject("p", &root->transform())->AddComponent<qb::SpriteRenderer>();
    }
    rt.Frame(1.0f / 60);
    for (auto _ : state)
        rt.Frame(1.0f / 60);
    state.counters["objects"] = static_cast<double>(rt.objectCount());
}
BENCHMARK(BaselineFrame);

void DogRigFrame(benchmark::State& state) {
    const auto dog = std::filesystem::path(qb::RigData::folder()) / "dog_skin1.json";
    if (!std::filesystem::exists(dog)) {
        state.SkipWithError("no dog rig in assets/rigs");
        return;
    }
    qb::Runtime rt;
    for (int i = 0; i < kRigs; ++i) {
        rt.BeginBuild();
        auto* rig = rt.CreateObject("dog")->AddComponent<qb::RigAnimator>();
        rig->skeletonData = dog.string();
        rig->animationName = "idle";
        rt.EndBuild();
    }
    rt.Frame(1.0f / 60);
    for (auto _ : state)
        rt.Frame(1.0f / 60);
    state.counters["objects"] = static_cast<double>(rt.objectCount());
}
BENCHMARK(DogRigFrame);

void TweenFrame(benchmark::State& state) {
    const int tweens = static_cast<int>(state.range(0));
    qb::Runtime rt;
    qb::TweenSystem::Install(rt);
    std::vector<qb::GameObject*> icons;
    for (int i = 0; i < tweens; ++i) {
        icons.push_back(rt.CreateObject("icon"));
        qb::Tween::PunchScale(icons.back(), {0.1f, 0.1f, 0.1f}, 0.5f).SetLoops(-1);
    }
    for (auto _ : state)
        rt.Frame(1.0f / 60);
}
BENCHMARK(TweenFrame)->Arg(0)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
