// Difficulty measure: the share of a fixed, seeded set of random strokes that win each
// level, each stroke a whole headless attempt of the real game. Two sets:
//   anywhere  arcs, walls, boxes and cups, short and long scribbles, placed anywhere on the
//             screen (the same strokes on every level);
//   near-dog  arcs and roofs over the level's dogs (placed from where its dogs stand).
// Strokes are drawn the way a finger draws: one point a frame, at a speed that rises and
// falls along the stroke, with a little wobble.
//
//   build/difficulty [-j JOBS] [--shapes] [LEVEL...]
//
// Prints a markdown table (one row per level: its idea, the two win shares, its 3-star
// length) and the per-map medians; progress goes to stderr. The same build gives the same
// table whatever JOBS is. Exits 1 when an attempt crashed, 2 when the game would not start.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/HeadlessAttempt.h"
#include "level/GameController.h"
#include "level/LevelContainter.h"
#include "level/LevelLayouts.h"
#include "level/LevelRunRecord.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Json.h"

namespace {

using qb::Vec2;

// The stroke families; the first five make up the "anywhere" set.
enum Family { kArc, kWall, kBox, kShortScribble, kLongScribble, kDogArc, kDogRoof, kFamilies };
const char* const kFamilyNames[kFamilies] = {"arc",         "wall",    "box/cup", "scribble<4",
                                             "scribble>=4", "dog arc", "dog roof"};
constexpr int kPerAnywhereFamily = 24;  // 120 anywhere strokes
constexpr int kPerDogFamily = 20;       // 40 near-dog strokes
constexpr int kAnywhere = 5 * kPerAnywhereFamily;
constexpr int kNearDog = 2 * kPerDogFamily;
constexpr int kChunk = 20;                // strokes per child process
constexpr int kFirstFrame = 12;           // the frame the stroke starts on, as in solutions
constexpr int kMaxPoints = 400;           // a stroke of almost 7 s at most
constexpr uint32_t kAnywhereSeed = 1000;  // stroke i of the anywhere set: seed 1000 + i
constexpr uint32_t kNearDogSeed = 5000;

// What the screen shows of a level at 1080x1920 (level units), minus a sliver at the
// edges a finger does not reach, and the HUD at the top.
constexpr float kLeft = -3.3f, kRight = 3.3f, kBottom = -5.9f, kTop = 3.5f;

float Uniform(std::mt19937& rng, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}
float Normal(std::mt19937& rng, float sigma) {
    return std::normal_distribution<float>(0.0f, sigma)(rng);
}
bool Chance(std::mt19937& rng, float p) {
    return Uniform(rng, 0.0f, 1.0f) < p;
}
Vec2 Rotated(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// ---- the shapes a player means to draw, as polylines in level units ----

using Polyline = std::vector<Vec2>;

// An arc of an ellipse with half axes `radii`, from angle `from` (radians) over `sweep`.
Polyline Arc(Vec2 centre, Vec2 radii, float from, float sweep) {
    Polyline out;
    const float size = std::max(radii.x, radii.y);
    const int n = std::max(8, static_cast<int>(std::abs(sweep) * size / 0.05f));
    for (int i = 0; i <= n; ++i) {
        const float a = from + sweep * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
    }
    return out;
}

// Corners about an origin, turned and moved into place.
Polyline Placed(const Polyline& corners, Vec2 at, float radians) {
    Polyline out;
    for (Vec2 c : corners) {
        const Vec2 r = Rotated(c, radians);
        out.push_back({at.x + r.x, at.y + r.y});
    }
    return out;
}

Polyline Scribble(std::mt19937& rng, Vec2 start, float length) {
    Polyline out{start};
    float heading = Uniform(rng, 0.0f, 6.2832f), turn = 0.0f;
    Vec2 p = start;
    for (float done = 0.0f; done < length; done += 0.1f) {
        turn = 0.7f * turn + Normal(rng, 0.25f);  // curls that come and go
        heading += turn;
        p = {p.x + 0.1f * std::cos(heading), p.y + 0.1f * std::sin(heading)};
        // A finger stays on the screen: it turns back at the edges.
        if (p.x < kLeft || p.x > kRight) heading = 3.1416f - heading;
        if (p.y < kBottom || p.y > kTop) heading = -heading;
        p = {std::clamp(p.x, kLeft, kRight), std::clamp(p.y, kBottom, kTop)};
        out.push_back(p);
    }
    return out;
}

Vec2 Anywhere(std::mt19937& rng) {
    return {Uniform(rng, -2.9f, 2.9f), Uniform(rng, -5.4f, 3.0f)};
}

Polyline AnywhereShape(Family family, std::mt19937& rng) {
    const Vec2 at = Anywhere(rng);
    switch (family) {
        case kArc: {
            const float sweep = Uniform(rng, 1.0f, 5.8f) * (Chance(rng, 0.5f) ? 1.0f : -1.0f);
            const float radius = Uniform(rng, 0.4f, 2.2f);
            return Arc(at, {radius, radius}, Uniform(rng, 0.0f, 6.2832f), sweep);
        }
        case kWall: {
            const float roll = Uniform(rng, 0.0f, 1.0f);
            const float angle = roll < 0.4f   ? 1.5708f + Normal(rng, 0.15f)
                                : roll < 0.7f ? Normal(rng, 0.15f)
                                              : Uniform(rng, 0.0f, 3.1416f);
            const float half = Uniform(rng, 0.4f, 3.0f);
            return Placed({{-half, 0.0f}, {half, 0.0f}}, at, angle);
        }
        case kBox: {
            const float w = Uniform(rng, 0.4f, 1.6f), h = Uniform(rng, 0.6f, 2.5f);
            const float roll = Uniform(rng, 0.0f, 1.0f);
            Polyline corners;
            if (roll < 0.35f) {
                corners = {{-w, h}, {-w, 0.0f}, {w, 0.0f}, {w, h}};  // a cup
            } else if (roll < 0.6f) {
                corners = {{-w, 0.0f}, {-w, h}, {w, h}, {w, 0.0f}};  // a roof on legs
            } else if (roll < 0.85f) {
                corners = {{-w, 0.0f}, {-w, h}, {w, h}, {w, 0.0f}, {-w, 0.0f}};  // a box
            } else {
                corners = {{-w, h}, {-w, 0.0f}, {w, 0.0f}};  // an L
            }
            return Placed(corners, at, Normal(rng, 0.25f));
        }
        case kShortScribble:
            return Scribble(rng, at, Uniform(rng, 0.5f, 4.0f));
        default:
            return Scribble(rng, at, Uniform(rng, 4.0f, 16.0f));
    }
}

// What a near-dog stroke covers: one dog, or every dog of the level at once, standing
// between `left` and `right` with their feet at `feet` or lower. A dog is about 0.9 wide
// and 1.1 tall.
struct Cover {
    float left = 0.0f, right = 0.0f, feet = 0.0f;
};

Polyline NearDogShape(Family family, const Cover& cover, std::mt19937& rng) {
    const float middle = (cover.left + cover.right) / 2.0f,
                span = (cover.right - cover.left) / 2.0f;
    if (family == kDogArc) {
        const Vec2 centre{middle + Normal(rng, 0.25f), cover.feet + Uniform(rng, -0.2f, 0.7f)};
        const float low = Uniform(rng, -0.35f, 0.25f), high = Uniform(rng, -0.35f, 0.25f);
        const float radius = Uniform(rng, 0.9f, 2.0f);
        const Vec2 radii{span + radius, radius};
        // From either side, over the top.
        return Chance(rng, 0.5f) ? Arc(centre, radii, -low, 3.1416f + low + high)
                                 : Arc(centre, radii, 3.1416f + high, -(3.1416f + low + high));
    }
    const float height = Uniform(rng, 1.3f, 3.0f), half = span + Uniform(rng, 0.6f, 2.0f);
    const Vec2 at{middle + Normal(rng, 0.3f), cover.feet + height};
    const float roll = Uniform(rng, 0.0f, 1.0f);
    Polyline corners;
    if (roll < 0.5f) {
        corners = {{-half, 0.0f}, {half, 0.0f}};  // flat
    } else if (roll < 0.75f) {
        corners = {{-half, 0.0f}, {0.0f, Uniform(rng, 0.2f, 0.9f)}, {half, 0.0f}};  // a tent
    } else {
        const float eaves = Uniform(rng, 0.3f, 0.9f);
        corners = {{-half, -eaves}, {-half, 0.0f}, {half, 0.0f}, {half, -eaves}};  // a table
    }
    if (Chance(rng, 0.5f)) std::reverse(corners.begin(), corners.end());
    return Placed(corners, at, Normal(rng, 0.14f) / std::max(1.0f, span));
}

// Near-dog stroke `index` covers, pair by pair of strokes (an arc and a roof), each dog in
// turn and then, where there are several, all of them at once.
Cover CoverFor(int index, const std::vector<Vec2>& feet) {
    const size_t choices = feet.size() == 1 ? 1 : feet.size() + 1;
    const size_t pick = static_cast<size_t>(index / 2) % choices;
    if (pick < feet.size()) return {feet[pick].x, feet[pick].x, feet[pick].y};
    Cover all{feet[0].x, feet[0].x, feet[0].y};
    for (Vec2 f : feet) {
        all.left = std::min(all.left, f.x);
        all.right = std::max(all.right, f.x);
        all.feet = std::max(all.feet, f.y);
    }
    return all;
}

// ---- the finger ----

// The points the pointer passes, one a frame: the finger speeds up from rest to a cruise
// of 3.6 to 15 level units a second and slows down at the end, wobbling a little.
std::vector<Vec2> Finger(const Polyline& shape, std::mt19937& rng) {
    std::vector<float> at{0.0f};  // arc length at each corner
    for (size_t i = 1; i < shape.size(); ++i)
        at.push_back(at.back() + Vec2::Distance(shape[i - 1], shape[i]));
    const float length = at.back();
    const float cruise = Uniform(rng, 0.06f, 0.25f);
    const float wobble = Uniform(rng, 0.0f, 0.04f), wave = Uniform(rng, 1.0f, 4.0f);
    const float phase = Uniform(rng, 0.0f, 6.2832f);
    std::vector<Vec2> points;
    size_t segment = 1;
    for (float s = 0.0f; points.size() < kMaxPoints;) {
        while (segment + 1 < shape.size() && at[segment] < s)
            ++segment;
        const Vec2 a = shape[segment - 1], b = shape[segment];
        const float span = std::max(at[segment] - at[segment - 1], 1e-6f);
        const float t = std::clamp((s - at[segment - 1]) / span, 0.0f, 1.0f);
        const Vec2 dir{(b.x - a.x) / span, (b.y - a.y) / span};
        const float off = wobble * std::sin(wave * s + phase) + Normal(rng, 0.004f);
        const Vec2 p{a.x + (b.x - a.x) * t - dir.y * off, a.y + (b.y - a.y) * t + dir.x * off};
        points.push_back({std::clamp(p.x, kLeft, kRight), std::clamp(p.y, kBottom, kTop)});
        if (s >= length) break;
        const float ease = std::sin(3.1416f * std::clamp(s / std::max(length, 1e-3f), 0.0f, 1.0f));
        s = std::min(length, s + 0.02f + (cruise - 0.02f) * std::sqrt(ease));
    }
    return points;
}

std::string ScriptOf(const std::vector<Vec2>& points) {
    std::ostringstream out;
    out << R"({"events":[{"frame":)" << kFirstFrame << R"(,"step":1,"stroke":[)";
    for (size_t i = 0; i < points.size(); ++i)
        out << (i ? "," : "") << '[' << points[i].x << ',' << points[i].y << ']';
    out << "]}]}";
    return out.str();
}

// ---- one level's attempts ----

struct Level {
    int number = 0;
    std::string idea;
    float length3Star = 0.0f;
    float timePlay = 7.0f;
};

struct Job {
    int level = 0;
    bool nearDog = false;
    int first = 0, count = 0;  // stroke indices of the set
};

// Where the level's dogs stand, in the level's units: a few frames of an attempt without
// input build the level.
std::vector<Vec2> DogFeet(int level, std::string& error) {
    auto attempt = content::HeadlessAttempt::Start(level, 1, R"({"events":[]})", error);
    if (!attempt) return {};
    for (int i = 0; i < 3; ++i)
        attempt->Step();
    std::vector<Vec2> feet;
    const GameController* gcon = GameController::gcon;
    const LevelContainter* lcon = LevelContainter::lcon;
    if (!gcon || !lcon || !lcon->ObjContainter) {
        error = "level " + std::to_string(level) + ": the level scene built no level";
        return {};
    }
    for (const auto& dog : gcon->targets) {
        if (dog)
            feet.push_back(lcon->ObjContainter->transform().InverseTransformPoint(
                dog->transform().position().xy()));
    }
    if (feet.empty()) error = "level " + std::to_string(level) + ": no dog";
    return feet;
}

struct Stroke {
    uint32_t seed;  // of the stroke's shape and of the attempt
    Family family;
    std::vector<Vec2> points;
};

// Stroke `index` of a set.
Stroke MakeStroke(bool nearDog, int index, const std::vector<Vec2>& feet) {
    Stroke stroke;
    stroke.seed = (nearDog ? kNearDogSeed : kAnywhereSeed) + static_cast<uint32_t>(index);
    std::mt19937 rng(stroke.seed);
    stroke.family = nearDog ? (index % 2 ? kDogRoof : kDogArc) : Family(index % 5);
    const Polyline shape = nearDog ? NearDogShape(stroke.family, CoverFor(index, feet), rng)
                                   : AnywhereShape(stroke.family, rng);
    stroke.points = Finger(shape, rng);
    return stroke;
}

// Plays one stroke; returns the stars won (0 for a loss).
int Play(const Level& level, uint64_t seed, const std::vector<Vec2>& stroke, std::string& error) {
    auto attempt = content::HeadlessAttempt::Start(level.number, seed, ScriptOf(stroke), error);
    if (!attempt) return -1;
    const int strokeEnd = kFirstFrame + static_cast<int>(stroke.size()) + 1;
    // Time enough for the attack (a second longer on most levels) and the panels.
    const int lastFrame = strokeEnd + static_cast<int>(60.0f * (level.timePlay + 1.0f)) + 240;
    while (attempt->frame() < lastFrame) {
        attempt->Step();
        const LevelRunRecord* record = LevelRunRecord::Current();
        if (record && record->outcome != "none") break;
        const GameController* gcon = GameController::gcon;
        // A stroke the game refused (started where drawing is closed, or too short) leaves
        // no line and the attack never starts: a loss.
        if (attempt->frame() > strokeEnd + 30 && gcon && gcon->DrewLines.empty() && !gcon->playing)
            return 0;
    }
    const qb::Report::Json report = attempt->BuildReport();
    return report.value("outcome", std::string()) == "win" ? report.value("stars", 0) : 0;
}

// Runs one job in this (child) process; writes "index family stars" per stroke to `fd`.
[[noreturn]] void RunJob(const Level& level, const Job& job, int fd) {
    std::string error;
    std::vector<Vec2> feet;
    if (job.nearDog) {
        feet = DogFeet(level.number, error);
        if (feet.empty()) {
            dprintf(fd, "error %s\n", error.c_str());
            _exit(2);
        }
    }
    for (int i = job.first; i < job.first + job.count; ++i) {
        const Stroke stroke = MakeStroke(job.nearDog, i, feet);
        // Written before the attempt, so a crash names the stroke that caused it.
        dprintf(fd, "try %d\n", i);
        const int stars = Play(level, stroke.seed, stroke.points, error);
        if (stars < 0) {
            dprintf(fd, "error %s\n", error.c_str());
            _exit(2);
        }
        dprintf(fd, "stroke %d %d %d\n", i, stroke.family, stars);
    }
    _exit(0);
}

// ---- the table ----

struct Tally {
    int tried[kFamilies] = {}, won[kFamilies] = {};
    int anywhereTried = 0, anywhereWon = 0, nearTried = 0, nearWon = 0, threeStars = 0;
};

double Share(int won, int tried) {
    return tried ? 100.0 * won / tried : 0.0;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string Cell(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

void PrintTable(const std::vector<Level>& levels, const std::map<int, Tally>& tallies,
                bool shapes) {
    std::printf("| level | idea | random wins | near-dog wins | 3-star length |");
    if (shapes) {
        for (const char* name : kFamilyNames)
            std::printf(" %s |", name);
        std::printf(" 3-star wins |");
    }
    std::printf("\n|---:|---|---:|---:|---:|");
    if (shapes) {
        for (int f = 0; f <= kFamilies; ++f)
            std::printf("---:|");
    }
    std::printf("\n");
    std::map<int, std::vector<const Level*>> maps;
    for (const Level& level : levels) {
        const Tally& t = tallies.at(level.number);
        std::printf("| %d | %s | %.0f%% | %.0f%% | %g |", level.number, Cell(level.idea).c_str(),
                    Share(t.anywhereWon, t.anywhereTried), Share(t.nearWon, t.nearTried),
                    static_cast<double>(level.length3Star));
        if (shapes) {
            for (int f = 0; f < kFamilies; ++f)
                std::printf(" %d/%d |", t.won[f], t.tried[f]);
            std::printf(" %d/%d |", t.threeStars, t.anywhereWon + t.nearWon);
        }
        std::printf("\n");
        maps[(level.number - 1) / 10 + 1].push_back(&level);
    }
    std::printf(
        "\n| map | levels | median random wins | median near-dog wins | most random wins |\n"
        "|---:|---|---:|---:|---:|\n");
    for (const auto& [map, members] : maps) {
        std::vector<double> anywhere, near;
        for (const Level* level : members) {
            const Tally& t = tallies.at(level->number);
            anywhere.push_back(Share(t.anywhereWon, t.anywhereTried));
            near.push_back(Share(t.nearWon, t.nearTried));
        }
        std::printf("| %d | %d-%d (%zu) | %.1f%% | %.1f%% | %.0f%% |\n", map,
                    members.front()->number, members.back()->number, members.size(),
                    Median(anywhere), Median(near),
                    *std::max_element(anywhere.begin(), anywhere.end()));
    }
    std::printf(
        "\nrandom: %d strokes placed anywhere (arcs, walls, boxes and cups, scribbles); "
        "near-dog: %d arcs and roofs over the dogs.\n",
        kAnywhere, kNearDog);
}

Level ReadLevel(int number) {
    Level level;
    level.number = number;
    const auto path = qb::AssetsDir() / "levels" / ("level" + std::to_string(number) + ".json");
    const qb::Json doc = qb::LoadJsonFile(path);
    level.idea = doc.value("description", std::string());
    for (const qb::Json& c : doc.at("layout").value("components", qb::Json::array())) {
        if (c.value("type", std::string()) != "MapController") continue;
        level.length3Star = c.value("_length3Star", 0.0f);
        level.timePlay = c.value("_timePlay", 7.0f);
    }
    return level;
}

// The input script of one stroke of the sets, to play it in the game (with its seed).
int PrintStroke(int level, const std::string& set, int index) {
    const bool nearDog = set == "near";
    const int count = nearDog ? kNearDog : kAnywhere;
    if ((!nearDog && set != "anywhere") || index < 0 || index >= count) {
        std::fprintf(stderr, "difficulty: --stroke: expected 'anywhere' 0-%d or 'near' 0-%d\n",
                     kAnywhere - 1, kNearDog - 1);
        return 2;
    }
    std::string error;
    std::vector<Vec2> feet;
    if (nearDog && (feet = DogFeet(level, error)).empty()) {
        std::fprintf(stderr, "difficulty: %s\n", error.c_str());
        return 2;
    }
    const Stroke stroke = MakeStroke(nearDog, index, feet);
    const std::string script = ScriptOf(stroke.points);
    std::printf("{\"description\": \"%s stroke %d (%s), play it with --seed %u\",%s\n", set.c_str(),
                index, kFamilyNames[stroke.family], stroke.seed, script.c_str() + 1);
    return 0;
}

struct Running {
    pid_t pid;
    int fd;
    Job job;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int jobs = std::min(6, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    bool shapes = false;
    std::vector<int> numbers;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-j" && i + 1 < argc) {
            jobs = std::max(1, std::atoi(argv[++i]));
        } else if (arg.rfind("-j", 0) == 0 && arg.size() > 2) {
            jobs = std::max(1, std::atoi(arg.c_str() + 2));
        } else if (arg == "--stroke" && i + 3 < argc) {
            return PrintStroke(std::atoi(argv[i + 1]), argv[i + 2], std::atoi(argv[i + 3]));
        } else if (arg == "--shapes") {
            shapes = true;
        } else if (!arg.empty() && std::all_of(arg.begin(), arg.end(), ::isdigit)) {
            numbers.push_back(std::atoi(arg.c_str()));
        } else {
            std::fprintf(stderr,
                         "usage: difficulty [-j JOBS] [--shapes] [LEVEL...]\n"
                         "       difficulty --stroke LEVEL anywhere|near INDEX\n");
            return 2;
        }
    }
    std::vector<Level> levels;
    try {
        const size_t count = LevelLayouts::Files(qb::AssetsDir() / "levels").size();
        if (numbers.empty()) {
            for (size_t n = 1; n <= count; ++n)
                numbers.push_back(static_cast<int>(n));
        }
        for (int n : numbers) {
            if (n < 1 || static_cast<size_t>(n) > count) {
                std::fprintf(stderr, "difficulty: no level %d (the game has %zu)\n", n, count);
                return 2;
            }
            levels.push_back(ReadLevel(n));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "difficulty: %s\n", e.what());
        return 2;
    }

    std::vector<Job> queue;
    std::map<int, const Level*> byNumber;
    for (const Level& level : levels) {
        byNumber[level.number] = &level;
        for (int first = 0; first < kAnywhere; first += kChunk)
            queue.push_back({level.number, false, first, std::min(kChunk, kAnywhere - first)});
        for (int first = 0; first < kNearDog; first += kChunk)
            queue.push_back({level.number, true, first, std::min(kChunk, kNearDog - first)});
    }
    std::map<int, Tally> tallies;
    for (const Level& level : levels)
        tallies[level.number];
    std::vector<Running> running;
    size_t next = 0, finished = 0;
    int crashes = 0, failures = 0;
    while (next < queue.size() || !running.empty()) {
        while (next < queue.size() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) return 2;
            const Job& job = queue[next++];
            const pid_t child = fork();
            if (child == 0) {
                close(fds[0]);
                RunJob(*byNumber[job.level], job, fds[1]);
            }
            close(fds[1]);
            running.push_back({child, fds[0], job});
        }
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        auto it = std::find_if(running.begin(), running.end(),
                               [done](const Running& r) { return r.pid == done; });
        if (it == running.end()) continue;
        std::string text;
        char buffer[4096];
        ssize_t got;
        while ((got = read(it->fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
        close(it->fd);
        Tally& t = tallies[it->job.level];
        std::istringstream lines(text);
        std::string line, lastTry;
        while (std::getline(lines, line)) {
            int index = 0, family = 0, stars = 0;
            if (std::sscanf(line.c_str(), "stroke %d %d %d", &index, &family, &stars) == 3 &&
                family >= 0 && family < kFamilies) {
                ++t.tried[family];
                t.won[family] += stars > 0 ? 1 : 0;
                int& tried = it->job.nearDog ? t.nearTried : t.anywhereTried;
                int& won = it->job.nearDog ? t.nearWon : t.anywhereWon;
                ++tried;
                won += stars > 0 ? 1 : 0;
                t.threeStars += stars == 3 ? 1 : 0;
            } else if (line.rfind("try ", 0) == 0) {
                lastTry = line.substr(4);
            } else if (line.rfind("error ", 0) == 0) {
                std::fprintf(stderr, "difficulty: %s\n", line.c_str() + 6);
                ++failures;
            }
        }
        if (WIFSIGNALED(status)) {
            ++crashes;
            std::fprintf(stderr, "difficulty: level %d crashed (%s) on %s stroke %s\n",
                         it->job.level, strsignal(WTERMSIG(status)),
                         it->job.nearDog ? "near-dog" : "anywhere", lastTry.c_str());
        }
        running.erase(it);
        std::fprintf(stderr, "\r%zu/%zu batches", ++finished, queue.size());
    }
    std::fprintf(stderr, "\n");
    if (failures > 0) return 2;
    PrintTable(levels, tallies, shapes);
    return crashes > 0 ? 1 : 0;
}
