// One attempt of a level played in this process the way `quellbrook --headless --level N`
// plays it: the real launch options, game install, level scene and input script, at
// 1080x1920 and a virtual 60 frames per second, stepped one frame at a time so the caller
// can look at the game between frames. The daily challenge proves its pick with it, and
// the developer tools run thousands of attempts. The attempt's runtime is the current
// one while it lives: make one only while no other game runtime runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/AppHooks.h"
#include "platform/app/InputScript.h"
#include "platform/app/Report.h"
#include "platform/core/Json.h"
#include "platform/core/Runtime.h"

namespace content {

class HeadlessAttempt {
  public:
    /// Opens level `level` with `seed`, to be fed the input script `scriptJson` (the text of
    /// an input script file). With `levelFile`, that level file is played instead of the
    /// level's own, by the level's rules. Null with a message when the game would not
    /// start: a fault of the caller or the assets, not of the script's stroke.
    static std::unique_ptr<HeadlessAttempt> Start(int level, uint64_t seed,
                                                  const std::string& scriptJson, std::string& error,
                                                  const qb::Json* levelFile = nullptr);

    /// Feeds the script's events of the next frame and runs it; returns the frame's wall
    /// time in milliseconds.
    double Step();
    /// Frames run so far.
    int frame() const { return frame_; }
    qb::Runtime& runtime() { return *rt_; }
    /// The headless report of the frames run so far.
    qb::Report::Json BuildReport() const;

  private:
    HeadlessAttempt() = default;

    // Declared first so it goes last: the systems hold the hooks and the report's sections.
    std::unique_ptr<qb::Runtime> rt_;
    qb::Report report_;
    qb::AppHooks hooks_;
    std::optional<qb::InputScript> script_;
    int frame_ = 0;
};

}  // namespace content
