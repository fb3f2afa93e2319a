/*
 * Derives a day's challenge from the date, so the same date and opened levels give the same order
 * of candidates. Candidates lists the pairs to try, Make works out the numbers for one pair from
 * the level file, and Apply writes them into a copy of that file. Describe words the result for
 * the player. ToJson and FromJson carry a challenge through storage, with the kind kept by its
 * name.
 */
#include "daily/DailyChallenge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "progress/GameRules.h"

namespace DailyChallenge {

namespace {

// Candidates indexes this array, so a new order or length changes what a date picks.
constexpr ChallengeKind kKinds[] = {ChallengeKind::ShortLine, ChallengeKind::MoreBees,
                                    ChallengeKind::LongerAttack};
constexpr size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

// Returns a reference into the level file, so that Apply's writes land in the document itself; a
// level without the component throws.
qb::Json& MapControllerOf(qb::Json& levelFile) {
    for (qb::Json& c : levelFile["layout"]["components"])
        if (c.value("type", "") == "MapController") return c;
    throw qb::JsonError::ForFile("daily challenge", "expected a level with a MapController");
}

const qb::Json& MapControllerOf(const qb::Json& levelFile) {
    return MapControllerOf(const_cast<qb::Json&>(levelFile));
}

// The small subtraction keeps float noise from adding a step: 4.00001 with step 0.5 gives 4, while
// 4.1 gives 4.5.
float RoundUp(float v, float step) {
    return std::ceil(v / step - 1e-4f) * step;
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

}  // namespace

// These names are stored with the challenge; changing one makes FromJson refuse rows saved under
// the old name.
const char* KindName(ChallengeKind kind) {
    switch (kind) {
        case ChallengeKind::ShortLine:
            return "shortLine";
        case ChallengeKind::MoreBees:
            return "moreBees";
        case ChallengeKind::LongerAttack:
            return "longerAttack";
    }
    return "shortLine";
}

std::optional<ChallengeKind> KindFromName(const std::string& name) {
    for (ChallengeKind kind : kKinds)
        if (name == KindName(kind)) return kind;
    return std::nullopt;
}

uint64_t HashOf(const CalendarDay& day) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : day.Text()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::vector<std::pair<int, ChallengeKind>> Candidates(const CalendarDay& day,
                                                      std::vector<int> openedLevels) {
    // Sorting and dropping duplicates makes the pick depend on which levels are open, not on how
    // the caller lists them.
    std::sort(openedLevels.begin(), openedLevels.end());
    openedLevels.erase(std::unique(openedLevels.begin(), openedLevels.end()), openedLevels.end());
    std::vector<std::pair<int, ChallengeKind>> out;
    if (openedLevels.empty()) return out;
    const uint64_t h = HashOf(day);
    const size_t n = openedLevels.size();
    const size_t firstLevel = h % n;
    // The quotient picks the kind, since the remainder is already used for the level. With levels
    // {1, 2, 3, 5} and a hash of 30, the order starts at level 3 with MoreBees, then LongerAttack
    // and ShortLine; level 5 follows, starting from LongerAttack.
    const size_t firstKind = (h / n) % kKindCount;
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = 0; k < kKindCount; ++k) {
            out.emplace_back(openedLevels[(firstLevel + i) % n],
                             kKinds[(firstKind + k + i) % kKindCount]);
        }
    }
    return out;
}

Challenge Make(const CalendarDay& day, int level, ChallengeKind kind, const qb::Json& levelFile,
               float referenceLength) {
    const qb::Json& map = MapControllerOf(levelFile);
    Challenge c;
    c.day = day;
    c.level = level;
    c.kind = kind;
    switch (kind) {
        case ChallengeKind::ShortLine: {
            // A reference of 4.3 gets a margin of 1.075 and a limit of 5.5; one of 1.2 gets the
            // least margin, 0.5, and a limit of 2.
            const float margin = std::max(kLineMarginMin, referenceLength * kLineMargin);
            c.value = RoundUp(referenceLength + margin, 0.5f);
            c.usual = map.value("hardMode", false) ? 0.0f : map.value("_maxLength", 0.0f);
            break;
        }
        case ChallengeKind::MoreBees: {
            const int bees = map.value("numberOfBees", 0);
            c.usual = static_cast<float>(bees);
            // Halving drops the fraction: 3 bees become 5 through the minimum, 7 become 10.
            c.value = static_cast<float>(bees + std::max(kExtraBeesMin, bees / 2));
            break;
        }
        case ChallengeKind::LongerAttack: {
            const float time = map.value("_timePlay", 7.0f);
            c.usual = time;
            c.value = time + kExtraSeconds;
            break;
        }
    }
    return c;
}

qb::Json Apply(const Challenge& c, const qb::Json& levelFile) {
    qb::Json out = levelFile;
    qb::Json& map = MapControllerOf(out);
    switch (c.kind) {
        case ChallengeKind::ShortLine: {
            // The limit stops the line; the star lengths stay below it so the grades work.
            map["hardMode"] = false;
            map["_maxLength"] = c.value;
            // Missing star lengths count as the limit, so they are replaced too. With a limit of
            // 5.5, a two-star length of 6 becomes 4.4, and a three-star length of 5, compared with
            // the new 4.4, becomes 3.3.
            const float two = map.value("_length2Star", c.value);
            if (two >= c.value) map["_length2Star"] = c.value * 0.8f;
            const float three = map.value("_length3Star", c.value);
            if (three >= map["_length2Star"].get<float>())
                map["_length3Star"] = map["_length2Star"].get<float>() * 0.75f;
            break;
        }
        case ChallengeKind::MoreBees:
            map["numberOfBees"] = static_cast<int>(c.value);
            break;
        case ChallengeKind::LongerAttack:
            map["_timePlay"] = c.value;
            break;
    }
    out["description"] = "daily challenge " + c.day.Text() + ": " + Describe(c);
    return out;
}

std::string Describe(const Challenge& c) {
    switch (c.kind) {
        case ChallengeKind::ShortLine:
            return "Win with a line of at most " + Number(c.value) + " m.";
        case ChallengeKind::MoreBees:
            return "Win against more bees: " + Number(c.value) + " instead of " + Number(c.usual) +
                   ".";
        case ChallengeKind::LongerAttack: {
            // The player sees the seconds GameRules works out for this level, not the raw
            // _timePlay basis.
            const float before = GameRules::AttackSeconds(c.usual, c.level);
            const float after = GameRules::AttackSeconds(c.value, c.level);
            return "Keep the dogs safe for " + Number(after) + " s instead of " + Number(before) +
                   " s.";
        }
    }
    return "";
}

}  // namespace DailyChallenge

qb::Json Challenge::ToJson() const {
    return {{"day", day.Text()}, {"level", level}, {"kind", DailyChallenge::KindName(kind)},
            {"value", value},    {"usual", usual}, {"won", won}};
}

Challenge Challenge::FromJson(const qb::Json& json, const std::string& where) {
    const qb::JsonContext ctx(where);
    qb::AsObject(json, ctx);
    qb::CheckFields(json, ctx, {"day", "level", "kind", "value", "usual", "won"});
    Challenge c;
    const std::string day = qb::ReadString(json, "day", ctx);
    int y = 0, m = 0, d = 0;
    // The month's range is checked before DaysInMonth is called, because that function indexes a
    // table by it.
    if (std::sscanf(day.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 ||
        d > CalendarDay::DaysInMonth(y, m)) {
        ctx.At("day").Fail("expected a day as YYYY-MM-DD, got '" + day + "'");
    }
    c.day = {y, m, d};
    c.level = qb::ReadInt(json, "level", ctx, 1, 100000);
    const std::string kind = qb::ReadString(json, "kind", ctx);
    const auto parsed = DailyChallenge::KindFromName(kind);
    // Fail has to throw here, as the parsed kind is read right after.
    if (!parsed)
        ctx.At("kind").Fail("expected shortLine, moreBees or longerAttack, got '" + kind + "'");
    c.kind = *parsed;
    c.value = qb::ReadFloat(json, "value", ctx, 0.0f, 1e6f);
    c.usual = qb::ReadFloat(json, "usual", ctx, 0.0f, 1e6f);
    c.won = qb::ReadBool(json, "won", ctx);
    return c;
}
