// Which special bee a level has, if any; stored as a 32-bit number.
#pragma once

#include <cstdint>

enum class SpecialBee : int32_t { Shot = 0, King = 1, Red = 2, None = 3 };
