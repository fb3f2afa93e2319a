// One recorded attempt at a level: everything the level scene needs to play it again
// exactly (the pointer by attempt frame, the frame times and the random state it began
// with) and what it came to, so a replay can be checked against the original. Stored as
// JSON: in a file for `--replay`, in the store for the last win of each level.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

struct AttemptPointer {
    enum class Kind { Down, Move, Up };
    int frame = 1;  // attempt frame, from 1 (the first frame after the level scene loaded)
    Kind kind = Kind::Move;
    qb::Vec2 pixel{};  // screen pixels on the recorded screen
    qb::Vec2 world{};  // the level's own units, for a screen of another size
};

/// What the attempt came to when its recording ended. Floats are kept exactly.
struct AttemptResult {
    std::string outcome = "none";  // "win", "loss" or "none"
    int stars = 0;
    float lineLength = 0.0f;
    std::vector<qb::Vec2> dogs;  // final world positions, in spawn order

    bool operator==(const AttemptResult&) const = default;
};

struct Attempt {
    int level = 0;
    uint64_t seed = 1;  // the run's seed
    qb::Random::State random{};
    qb::Vec2 screen{1080, 1920};  // pixels
    int startFrame = 0;           // run frame on which the level scene loaded
    double stepLag = 0.0;         // seconds the physics steps lagged behind at the start
    int frames = 0;               // attempt frames recorded
    /// Seconds of each attempt frame; empty when every frame took 1/60 s (headless).
    std::vector<float> frameSeconds;
    std::vector<AttemptPointer> pointer;  // sorted by frame
    AttemptResult result;

    qb::Json ToJson() const;
    static qb::Json ResultJson(const AttemptResult& result);
    /// Reads an attempt; throws qb::JsonError naming `source`, the pointer and what was
    /// expected.
    static Attempt FromJson(const qb::Json& doc, const std::string& source);
    /// Reads an attempt file; nullopt with the message in `error`.
    static std::optional<Attempt> Load(const std::string& path, std::string& error);
};
