// What a watched rewarded video pays; stored as a 32-bit number.
#pragma once

#include <cstdint>

enum class AdReward : int32_t { StarLost = 0, DoubleWin = 1, AddCoin = 2, Hint = 3, SkipLevel = 4 };
