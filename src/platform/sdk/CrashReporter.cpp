/*
 * Turns a fatal signal into a small text report and hands that report to the next launch. Install
 * prepares the path, the unwinder and a separate stack while the process is healthy, because the
 * handler can only rely on what is already in static memory. TakePreviousReport reads the file
 * back and moves it aside.
 */
#include "platform/sdk/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qb {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kPathCapacity = 4096;
constexpr int kFrames = 64;

// Everything the handler touches is prepared beforehand: it may only make
// async-signal-safe calls.
char gReportPath[kPathCapacity];
alignas(16) char gAltStack[64 * 1024];

// write() may accept only part of the text, so this loops over the rest and gives up on an error
// or when nothing is written.
void WriteText(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Fills the buffer from its end, since the lowest digit comes first: 11 puts '1' at index 14 and
// '1' at 13, and printing starts at 13. The do-while makes 0 print as "0".
void WriteNumber(int fd, int value) {
    char digits[16];
    int i = sizeof digits - 1;
    digits[i] = '\0';
    unsigned v = value < 0 ? static_cast<unsigned>(-value) : static_cast<unsigned>(value);
    do {
        digits[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && i > 1);
    if (value < 0) digits[--i] = '-';
    WriteText(fd, digits + i);
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        default:
            return "signal";
    }
}

void OnFatalSignal(int sig) {
    const int fd = open(gReportPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        WriteText(fd, "Quellbrook crashed: ");
        WriteText(fd, SignalName(sig));
        WriteText(fd, " (signal ");
        WriteNumber(fd, sig);
        WriteText(fd, ")\nbacktrace:\n");
        void* frames[kFrames];
        const int count = backtrace(frames, kFrames);
        backtrace_symbols_fd(frames, count, fd);
        fsync(fd);
        close(fd);
    }
    // The handler was installed with SA_RESETHAND: raising again ends the process as the
    // signal would have, core dump included.
    raise(sig);
}

}  // namespace

bool CrashReporter::Install(const std::filesystem::path& folder, std::string& error) {
    const std::string path = (folder / kReportName).string();
    // The extra 1 is the terminating null, so the longest path that fits has 4095 bytes.
    if (path.size() + 1 > kPathCapacity) {
        error = "crash reports: folder path too long: " + folder.string();
        return false;
    }
    std::memcpy(gReportPath, path.c_str(), path.size() + 1);
    // backtrace() loads its unwinder on first use, which allocates; do that now.
    void* warmUp[1];
    backtrace(warmUp, 1);

    // The alternate stack is registered for the calling thread only; SA_ONSTACK below makes the
    // handler use it.
    stack_t alt{};
    alt.ss_sp = gAltStack;
    alt.ss_size = sizeof gAltStack;
    sigaltstack(&alt, nullptr);  // a stack overflow still gets its report
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        sigaction(sig, &action, nullptr);
    return true;
}

std::optional<std::string> CrashReporter::TakePreviousReport(const std::filesystem::path& folder) {
    const std::filesystem::path report = folder / kReportName;
    std::ifstream in(report, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::error_code ec;
    std::filesystem::rename(report, folder / kPreviousName, ec);
    // If the report can't be moved it is deleted, so the next launch doesn't find the same crash
    // again.
    if (ec) std::filesystem::remove(report, ec);
    return text.str();
}

}  // namespace qb
