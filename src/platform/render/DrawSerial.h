// Creation order of the drawn world components, so that visuals of equal sorting order
// draw oldest first whatever object they sit on.
#pragma once

#include <cstdint>

namespace qb {

inline uint64_t NextDrawSerial() {
    static uint64_t counter = 0;
    return ++counter;
}

}  // namespace qb
