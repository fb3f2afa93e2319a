// Frame and physics time. Game time is scaled by timeScale; real time is the wall clock
// in a window and virtual (1/60 s per frame) in headless runs, so runs reproduce.
#pragma once

#include <cstdint>

namespace qb {

struct Clock {
    static constexpr float kFixedDeltaTime = 0.02f;

    float deltaTime = 0.0f;          // game seconds of the current frame
    float unscaledDeltaTime = 0.0f;  // real seconds of the current frame
    float fixedDeltaTime = kFixedDeltaTime;
    float timeScale = 1.0f;
    double time = 0.0;       // game seconds since start
    double fixedTime = 0.0;  // game seconds simulated by physics steps
    double realtimeSinceStartup = 0.0;
    int64_t frameCount = 0;
    int64_t physicsStepCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

}  // namespace qb
