// Ownership state of a dog skin, stored as its number in "SkinData".
#pragma once

#include <cstdint>

enum class ESkinStatus : int32_t {
    None = 0,
    Used = 1,    // owned and worn; at most one record has it
    Unlock = 2,  // owned, not worn
    Lock = 3,    // not owned, can be bought
};
