// The one seeded source of chance. The same seed gives the same sequence on every
// platform (no standard-library distributions, whose results differ between libraries).
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace qb {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    /// The whole generator state, so a recorded attempt can draw the same numbers again.
    using State = std::array<uint64_t, 2>;
    State state() const { return {state_[0], state_[1]}; }
    void Restore(const State& s) {
        state_[0] = s[0];
        state_[1] = s[1];
    }

    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    /// Uniform in [0, 1].
    float Value();
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();

  private:
    uint64_t Next();
    uint64_t state_[2]{};
};

}  // namespace qb
