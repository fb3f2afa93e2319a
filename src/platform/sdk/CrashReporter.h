// The crash-reporting seam. On a phone the app-services SDK collects crashes; on desktop
// a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) writes a short report, the
// signal and a backtrace, to crash-report.txt in the data folder, and the next launch
// finds it, logs it and moves it to crash-report.previous.txt.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qb {

class CrashReporter {
  public:
    static constexpr const char* kReportName = "crash-report.txt";
    static constexpr const char* kPreviousName = "crash-report.previous.txt";

    /// Installs the signal handlers for the process (a later call moves the report to
    /// another folder). False, with `error` set, when the folder path is too long.
    static bool Install(const std::filesystem::path& folder, std::string& error);
    /// The report an earlier run left in the folder, moved aside so it is found once;
    /// nullopt when there is none.
    static std::optional<std::string> TakePreviousReport(const std::filesystem::path& folder);
};

}  // namespace qb
