// The remote value "LEVEL_CMP": decimal level numbers separated by commas, at which the
// consent form is asked for again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Splits at every comma (an empty piece is kept, and is an error) and reads each piece
/// as a 32-bit decimal integer with optional blanks around it and an optional sign.
/// Nullopt when any piece is not such a number; `error` then says which and why.
std::optional<std::vector<int>> ParseLevelCmp(std::string_view text, std::string* error = nullptr);
