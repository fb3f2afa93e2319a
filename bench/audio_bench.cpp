// Start-up cost of the sound library: synthesising every recipe in assets/sounds.
// Baseline: reading and checking the same recipes without rendering them, so the ratio
// of the two shows what the synthesis itself costs. The "realtime" counter says how many
// seconds of audio one second of CPU renders.

// GCC 12 reports false -Warray-bounds faults inside nlohmann-json when it is built with
// JSON_DIAGNOSTICS (its string values under optimisation); the code here is not at fault.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

namespace {

std::vector<std::filesystem::path> RecipeFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(qb::ClipLibrary::DefaultFolder())) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    return files;
}

void BM_ReadAndCheckRecipes(benchmark::State& state) {
    const std::vector<std::filesystem::path> files = RecipeFiles();
    for (auto _ : state) {
        for (const auto& file : files) {
            std::ifstream in(file);
            qb::SoundRecipe recipe;
            std::string error;
            const bool ok =
                qb::SoundRecipe::Parse(nlohmann::json::parse(in), file.string(), recipe, error);
            benchmark::DoNotOptimize(ok);
        }
    }
    state.counters["recipes"] = double(files.size());
}
BENCHMARK(BM_ReadAndCheckRecipes)->Unit(benchmark::kMillisecond);

void BM_SynthesiseLibrary(benchmark::State& state) {
    double audioSeconds = 0;
    for (auto _ : state) {
        qb::ClipLibrary library;
        library.LoadFolder();
        audioSeconds = 0;
        for (const auto& clip : library.Clips())
            audioSeconds += clip->Seconds();
        benchmark::DoNotOptimize(library.Clips().data());
    }
    state.counters["audio_s"] = audioSeconds;
    state.counters["realtime"] =
        benchmark::Counter(audioSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesiseLibrary)->Unit(benchmark::kMillisecond);

void BM_SynthesiseMusic(benchmark::State& state) {
    const auto file = qb::ClipLibrary::DefaultFolder() / "Music.json";
    for (auto _ : state) {
        std::string error;
        std::optional<qb::AudioClip> clip = qb::Synth::LoadFile(file, error);
        benchmark::DoNotOptimize(clip->Samples().data());
    }
}
BENCHMARK(BM_SynthesiseMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
