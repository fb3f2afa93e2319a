// The rules of progress, said once: how levels group into maps, how many stars open a map,
// and what a win pays. Levels count from 1; maps count from 1.
#pragma once

namespace GameRules {

constexpr int kLevelsPerMap = 10;
constexpr int kStarsPerLevel = 3;
/// Each map after the first asks for this many more stars in total before it opens.
constexpr int kStarsPerMapStep = 20;
/// Losses in a row on one level after which its loss panel offers to skip it.
constexpr int kLossesBeforeSkip = 3;
/// Gold of a level's first win; a level won before pays nothing.
constexpr int kFirstWinGold = 20;
/// The double-gold reward pays the first-win gold once more.
constexpr int kDoubledWinGold = 2 * kFirstWinGold;

/// The map a level belongs to (level 1..10 -> map 1).
constexpr int MapOfLevel(int level) {
    return (level + kLevelsPerMap - 1) / kLevelsPerMap;
}

/// The level's position in its map's list, 0..9.
constexpr int EntryInMap(int level) {
    return (level - 1) % kLevelsPerMap;
}

/// The tenth level of a map: winning it may open the next map.
constexpr bool IsLastOfMap(int level) {
    return level % kLevelsPerMap == 0;
}

/// Whole maps the layouts make; a partial tail of levels is not played.
constexpr int MapCount(int layouts) {
    return layouts / kLevelsPerMap;
}

/// The game's last playable level: the last of its whole maps (0 when there is none).
constexpr int LastLevel(int layouts) {
    return MapCount(layouts) * kLevelsPerMap;
}

/// The star total a player needs before map `map` can be played.
constexpr int StarsToOpenMap(int map) {
    return kStarsPerMapStep * (map - 1);
}

/// True when a star total is enough to play map `map`.
constexpr bool MapPlayable(int map, int starTotal) {
    return map <= 1 || starTotal >= StarsToOpenMap(map);
}

/// The largest star total the layouts allow.
constexpr int MaxStars(int layouts) {
    return layouts * kStarsPerLevel;
}

/// The attack's length for a layout's `_timePlay` on `level`: level 1 and a basis of
/// exactly 7 s play it as it is, every other level one second longer.
constexpr float AttackSeconds(float timePlay, int level) {
    return (timePlay == 7.0f || level == 1) ? timePlay : timePlay + 1.0f;
}

/// Gold a win pays: the first-win gold for a level never won, else nothing.
constexpr int WinGold(bool firstWin) {
    return firstWin ? kFirstWinGold : 0;
}

}  // namespace GameRules
