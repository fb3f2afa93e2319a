// The state a dog shows (face, animation, eyes); stored as a 32-bit number.
#pragma once

#include <cstdint>

enum class StateDog : int32_t {
    Idle = 0,
    NearEnemies = 1,
    BeHit = 2,
    Die = 3,
    Win = 4,
    DieHit = 5,
    Victory = 6,
    DiePoi = 7,
    Drowning = 8,
    None = 9,
};
