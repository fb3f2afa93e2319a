// A window run whose X server goes away still writes the report it was asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestTempFolder.h"

namespace {

TEST(DisplayLoss, AWindowRunWhoseDisplayEndsStillWritesItsReport) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb on this machine";
    qb::test::TempFolder folder;
    const std::string dir = folder.Path().string();
    // Xvfb picks a free display and names it on fd 3; the game's first log line means its
    // window is open; then the server is ended under it.
    const std::string script =
        "cd '" + dir +
        "' || exit 9\n"
        "Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>display 2>/dev/null & x=$!\n"
        "for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done\n"
        "DISPLAY=:$(cat display) SDL_AUDIODRIVER=dummy '" QB_BINARY
        "' --size 540x960 "
        "--data-dir data --report report.json >log 2>&1 & g=$!\n"
        "for i in $(seq 300); do grep -q '\\[info\\]' log && break; sleep 0.1; done\n"
        "sleep 0.5; kill $x; wait $g; echo $? >rc\n";
    std::ofstream(folder.Path() / "run.sh") << script;
    ASSERT_EQ(std::system(("bash '" + dir + "/run.sh'").c_str()), 0);

    std::ifstream rc(folder.Path() / "rc");
    int code = -1;
    rc >> code;
    EXPECT_EQ(code, 1);  // the run did not end as asked
    std::ifstream in(folder.Path() / "report.json");
    ASSERT_TRUE(in) << "no report";
    std::stringstream report;
    report << in.rdbuf();
    EXPECT_NE(report.str().find("\"frames\""), std::string::npos) << report.str();
}

}  // namespace
