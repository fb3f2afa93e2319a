/*
 * Turns comma-separated text into integers in their order, all or nothing: the first bad piece
 * ends the parse without a list. Duplicates and negative numbers are kept. For example, "5,
 * +10,-1" gives {5, 10, -1}, while "5,,7" fails at entry 2.
 */
#include "services/LevelCmpList.h"

#include <charconv>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::vector<int>> ParseLevelCmp(std::string_view text, std::string* error) {
    std::vector<int> levels;
    size_t start = 0;
    for (int index = 0;; ++index) {
        const size_t comma = text.find(',', start);
        const std::string_view raw = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        std::string_view piece = Trim(raw);
        // from_chars takes a minus but no plus, so one leading plus is dropped. "+" and "+-5" keep
        // theirs and are rejected.
        if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
        int value = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // Stopping short of the piece's end catches trailing characters, as in "12a".
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) {
            if (error) {
                const char* why = ec == std::errc::result_out_of_range ? "out of 32-bit range"
                                                                       : "not a decimal number";
                *error =
                    "entry " + std::to_string(index + 1) + " '" + std::string(raw) + "' is " + why;
            }
            return std::nullopt;
        }
        levels.push_back(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return levels;
}
