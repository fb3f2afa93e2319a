/*
 * Computes one day's challenge in a forked child and carries it back to the parent as JSON text
 * over a pipe. Start forks and returns with the child's pid and the pipe's read end, Ready polls
 * that end without waiting, and Take reads it to the end, reaps the child and parses the text. If
 * the pipe or the fork fails, or the platform lacks the needed headers, Start computes the pick
 * itself and Take just hands it over.
 */
#include "content/DailyProof.h"

#include "content/DailyPlanner.h"

#if __has_include(<unistd.h>) && __has_include(<sys/wait.h>) && __has_include(<poll.h>)
#define QB_PROOF_IN_CHILD 1
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace content {

#ifdef QB_PROOF_IN_CHILD

namespace {

// What the child writes: the pick's stored form, or null for a day without a challenge.
std::string PickText(const std::optional<Challenge>& picked) {
    return picked ? picked->ToJson().dump() : "null";
}

// An empty result has two meanings, told apart by error: the text "null" is a day without a
// challenge and leaves error untouched, while a JsonError fills it.
std::optional<Challenge> PickFromText(const std::string& text, std::string& error) {
    try {
        const qb::Json json = qb::ParseJson(text, "the proving process's pick");
        if (json.is_null()) return std::nullopt;
        return Challenge::FromJson(json, "the proving process's pick");
    } catch (const qb::JsonError& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<DailyProof> DailyProof::Start(const CalendarDay& day,
                                              const std::vector<int>& openedLevels) {
    std::unique_ptr<DailyProof> proof(new DailyProof());
    int ends[2];
    if (pipe(ends) == 0) {
        const pid_t pid = fork();
        if (pid == 0) {
#ifdef __linux__
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // a game killed takes its proof along
#endif
            close(ends[0]);
            const std::string text = PickText(PickChallenge(day, openedLevels));
            size_t sent = 0;
            while (sent < text.size()) {
                const ssize_t n = write(ends[1], text.data() + sent, text.size() - sent);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) _exit(1);
                sent += static_cast<size_t>(n);
            }
            // Nothing of the parent's (buffers, atexit handlers, static objects) is run.
            _exit(0);
        }
        // Take reads until end of file, which comes only once no process holds the write end, so
        // the parent has to drop its own copy or that read would never finish.
        close(ends[1]);
        if (pid > 0) {
            proof->pid_ = pid;
            proof->pipe_ = ends[0];
            return proof;
        }
        close(ends[0]);
    }
    // No child to be had: prove it here, while the process is still free to.
    proof->picked_ = PickChallenge(day, openedLevels);
    proof->done_ = true;
    return proof;
}

DailyProof::~DailyProof() {
    // Take sets pid_ to -1 after reaping, and kill with -1 would signal every process it may
    // reach, hence the guard. The wait keeps the killed child from staying a zombie.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (pipe_ >= 0) close(pipe_);
}

bool DailyProof::Ready() {
    if (done_ || pipe_ < 0) return true;
    pollfd watch{pipe_, POLLIN, 0};
    // The child writes its short text once, at its end: readable or closed means done.
    return poll(&watch, 1, 0) > 0;
}

std::optional<Challenge> DailyProof::Take(std::string& error) {
    if (done_) return picked_;
    done_ = true;
    std::string text;
    char buffer[512];
    for (;;) {
        // Reading comes before waitpid because a child whose text exceeds the pipe's capacity
        // blocks in write until it is drained, and so would not exit.
        const ssize_t n = read(pipe_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(pipe_);
    pipe_ = -1;
    int status = 0;
    const pid_t reaped = waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child that died halfway can leave cut-off text, so only exit code 0 lets the text be
    // parsed.
    if (reaped < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the proving process ended without its pick";
        return std::nullopt;
    }
    return PickFromText(text, error);
}

#else

std::unique_ptr<DailyProof> DailyProof::Start(const CalendarDay& day,
                                              const std::vector<int>& openedLevels) {
    std::unique_ptr<DailyProof> proof(new DailyProof());
    proof->picked_ = PickChallenge(day, openedLevels);
    proof->done_ = true;
    return proof;
}

DailyProof::~DailyProof() = default;

bool DailyProof::Ready() {
    return true;
}

std::optional<Challenge> DailyProof::Take(std::string&) {
    return picked_;
}

#endif

}  // namespace content
