// The daily challenge: each day one level among those the player has opened, picked by a
// hash of the date, with a twist from a small family. A challenge is a change to the
// level file (a shorter length limit, more bees, a longer attack) that the level's
// reference solution still wins; the planner proves that by playing it before it is
// offered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "daily/CalendarDay.h"
#include "platform/core/Json.h"

enum class ChallengeKind {
    ShortLine,     // win with a line no longer than the reference's plus a margin
    MoreBees,      // win against more bees
    LongerAttack,  // win with the attack time lengthened
};

struct Challenge {
    CalendarDay day;
    int level = 1;
    ChallengeKind kind = ChallengeKind::ShortLine;
    /// ShortLine: the line's length limit; MoreBees: the bee count n; LongerAttack: the
    /// attack time basis `_timePlay` in seconds.
    float value = 0.0f;
    /// What the level has without the challenge (same units), for the panel's words.
    float usual = 0.0f;
    bool won = false;

    qb::Json ToJson() const;
    /// Throws JsonError naming `where` for a damaged stored challenge.
    static Challenge FromJson(const qb::Json& json, const std::string& where);
};

namespace DailyChallenge {

/// The line of a ShortLine challenge may be this much longer than the reference's, as a
/// share of it, and at least kLineMarginMin.
constexpr float kLineMargin = 0.25f;
constexpr float kLineMarginMin = 0.5f;
/// MoreBees adds half the level's bees, at least this many.
constexpr int kExtraBeesMin = 2;
/// LongerAttack adds this many seconds to the attack.
constexpr float kExtraSeconds = 3.0f;

const char* KindName(ChallengeKind kind);
std::optional<ChallengeKind> KindFromName(const std::string& name);

/// 64-bit FNV-1a of the date's text ("2026-12-26").
uint64_t HashOf(const CalendarDay& day);

/// Every (level, kind) pair of the opened levels in the order the day tries them: the
/// date's hash picks the first level and kind; the following ones come in a fixed order
/// after it, for a day whose first pick its reference solution does not win.
std::vector<std::pair<int, ChallengeKind>> Candidates(const CalendarDay& day,
                                                      std::vector<int> openedLevels);

/// The challenge of `kind` on a level file, whose reference solution drew a line of
/// `referenceLength`.
Challenge Make(const CalendarDay& day, int level, ChallengeKind kind, const qb::Json& levelFile,
               float referenceLength);

/// The level file with the challenge's change.
qb::Json Apply(const Challenge& challenge, const qb::Json& levelFile);

/// What the player must do, in one sentence.
std::string Describe(const Challenge& challenge);

}  // namespace DailyChallenge
