/*
 * The test forks a child that installs the reporter and dies of a real SIGSEGV, then reads the
 * report in the parent as the next launch would.
 */
#include "platform/sdk/CrashReporter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "TestTempFolder.h"

namespace {

TEST(CrashReporter, AFatalSignalLeavesAReportThatTheNextLaunchFindsOnce) {
    const qb::test::TempFolder folder;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        // The exit codes 3 and 4 are ordinary exits, so either one fails the WIFSIGNALED check
        // below.
        if (!qb::CrashReporter::Install(folder.Path(), error)) _exit(3);
        raise(SIGSEGV);
        _exit(4);  // not reached: the handler ends the process with the signal
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the process still dies of its signal";
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::optional<std::string> report = qb::CrashReporter::TakePreviousReport(folder.Path());
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->rfind("Quellbrook crashed: SIGSEGV (signal 11)\nbacktrace:\n", 0), 0u)
        << *report;
    // The heading lines hold two line ends, so more than three means at least two further lines.
    EXPECT_GT(std::count(report->begin(), report->end(), '\n'), 3) << "frames follow";
    EXPECT_FALSE(qb::CrashReporter::TakePreviousReport(folder.Path())) << "found once";
    // Taking the report does not delete it: the file stays under this name.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / qb::CrashReporter::kPreviousName));
}

}  // namespace
