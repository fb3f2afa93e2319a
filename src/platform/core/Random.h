// The one seeded source of chance. The same seed gives the same sequence on every
// platform (no standard-library distributions, whose results differ between libraries).
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace qb {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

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
