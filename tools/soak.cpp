// Soak run: thousands of seeded random strokes over every level, each a whole headless
// attempt of the real game. Counts crashes (each level runs in a child process, so a
// crash names its seed and the run goes on), objects at non-finite positions, and frames
// over the 60 fps budget.
//
//   build/soak [STROKES_PER_LEVEL=300] [FIRST_SEED=1]
//
// One line per level, then the totals; exits 1 on any crash or non-finite position.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "content/HeadlessAttempt.h"
#include "level/LevelLayouts.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/GameObject.h"

namespace {

constexpr int kFrames = 720;  // 12 s: the line settles and a 7 s attack plays out
constexpr double kBudgetMs = 1000.0 / 60.0;

struct Tally {
    long strokes = 0;
    long frames = 0;
    long overBudget = 0;
    long nonFinite = 0;
    long lines = 0;  // attempts that end with their line still in the level
    long wins = 0;
    double worstMs = 0.0;
};

// A random stroke: a walk of 1 to 80 points (mostly 8 or more), with now and then a
// jump, a doubled point or a turn back on itself, drawn 1 to 3 frames per point.
std::string RandomStroke(std::mt19937& rng) {
    // Starts mostly in the open sky above the layouts, where a line may be drawn.
    std::uniform_real_distribution<float> x(-3.2f, 3.2f), y(-1.0f, 5.5f), step(0.02f, 0.2f),
        turn(-1.2f, 1.2f), chance(0.0f, 1.0f);
    std::uniform_int_distribution<int> few(1, 8), many(8, 80), frames(1, 3);
    float px = x(rng), py = y(rng), heading = chance(rng) * 6.2832f;
    std::ostringstream out;
    out << R"({"events":[{"frame":12,"step":)" << frames(rng) << R"(,"stroke":[)";
    const int n = chance(rng) < 0.2f ? few(rng) : many(rng);
    for (int i = 0; i < n; ++i) {
        if (i > 0) out << ',';
        out << '[' << px << ',' << py << ']';
        const float roll = chance(rng);
        if (roll < 0.05f) {
            px = x(rng), py = y(rng);  // a jump
        } else if (roll < 0.10f) {
            // the same point again
        } else {
            heading += roll < 0.15f ? 3.1416f : turn(rng);
            const float s = step(rng);
            px += s * std::cos(heading);
            py += s * std::sin(heading);
        }
    }
    out << "]}]}";
    return out.str();
}

// One attempt of the level with the stroke; false with a message when the game would not
// start (a fault of the tool or the assets, not of the stroke).
bool RunAttempt(int level, uint64_t seed, const std::string& stroke, Tally& tally,
                std::string& error) {
    auto attempt = content::HeadlessAttempt::Start(level, seed, stroke, error);
    if (!attempt) return false;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const double ms = attempt->Step();
        ++tally.frames;
        if (ms > kBudgetMs) ++tally.overBudget;
        if (ms > tally.worstMs) tally.worstMs = ms;
    }
    for (qb::GameObject* go : attempt->runtime().Objects()) {
        const qb::Vec3 p = go->transform().position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) ||
            !std::isfinite(go->transform().rotation())) {
            ++tally.nonFinite;
            std::fprintf(stderr, "level %d seed %llu: '%s' at a non-finite position\n", level,
                         static_cast<unsigned long long>(seed), go->name.c_str());
        }
    }
    const qb::Report::Json built = attempt->BuildReport();
    if (built.value("drewLines", 0) > 0) ++tally.lines;
    if (built.value("outcome", std::string()) == "win") ++tally.wins;
    ++tally.strokes;
    return true;
}

// Runs every stroke of one level in this (child) process and writes the tally to `fd`.
[[noreturn]] void SoakLevel(int level, int strokes, uint64_t firstSeed, int fd) {
    Tally tally;
    for (int i = 0; i < strokes; ++i) {
        const uint64_t seed = firstSeed + static_cast<uint64_t>(level) * 1'000'000 + i;
        std::mt19937 rng(static_cast<uint32_t>(seed));
        const std::string stroke = RandomStroke(rng);
        // Written before the attempt, so a crash names the stroke that caused it.
        dprintf(fd, "seed %llu\n", static_cast<unsigned long long>(seed));
        std::string error;
        if (!RunAttempt(level, seed, stroke, tally, error)) {
            std::fprintf(stderr, "level %d: %s\n", level, error.c_str());
            _exit(2);
        }
    }
    dprintf(fd, "done %ld %ld %ld %ld %ld %ld %.3f\n", tally.strokes, tally.frames,
            tally.overBudget, tally.nonFinite, tally.lines, tally.wins, tally.worstMs);
    _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    const int strokes = argc > 1 ? std::atoi(argv[1]) : 300;
    const uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const size_t levels = LevelLayouts::Files(qb::AssetsDir() / "levels").size();
    Tally total;
    long crashes = 0;
    for (size_t level = 1; level <= levels; ++level) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return 2;
        const pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            SoakLevel(static_cast<int>(level), strokes, firstSeed, pipeFds[1]);
        }
        close(pipeFds[1]);
        std::string text;
        char buffer[4096];
        ssize_t got;
        while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        Tally t;
        const size_t done = text.rfind("done ");
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && done != std::string::npos) {
            std::sscanf(text.c_str() + done, "done %ld %ld %ld %ld %ld %ld %lf", &t.strokes,
                        &t.frames, &t.overBudget, &t.nonFinite, &t.lines, &t.wins, &t.worstMs);
            std::printf(
                "level %zu: %ld strokes (%ld lines kept, %ld wins), %ld frames, %ld over "
                "%.1f ms (worst %.2f ms), %ld non-finite\n",
                level, t.strokes, t.lines, t.wins, t.frames, t.overBudget, kBudgetMs, t.worstMs,
                t.nonFinite);
        } else {
            ++crashes;
            const size_t last = text.rfind("seed ");
            std::printf("level %zu: CRASHED (%s) at %s", level,
                        WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit",
                        last == std::string::npos ? "start\n" : text.c_str() + last);
        }
        total.strokes += t.strokes;
        total.frames += t.frames;
        total.overBudget += t.overBudget;
        total.nonFinite += t.nonFinite;
        total.lines += t.lines;
        total.wins += t.wins;
        if (t.worstMs > total.worstMs) total.worstMs = t.worstMs;
    }
    std::printf(
        "total: %ld strokes over %zu levels (%ld lines kept, %ld wins), %ld frames, %ld over "
        "budget (worst %.2f ms), %ld non-finite, %ld crashes\n",
        total.strokes, levels, total.lines, total.wins, total.frames, total.overBudget,
        total.worstMs, total.nonFinite, crashes);
    return crashes > 0 || total.nonFinite > 0 ? 1 : 0;
}
