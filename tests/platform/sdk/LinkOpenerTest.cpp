/*
 * Two openers are tested: a recording one reached through qb::OpenURL, which shows which links are
 * let through, and the desktop one, which starts an outside program. For the second, a small
 * script found first on PATH takes the place of xdg-open and reports its arguments through a file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/Runtime.h"
#include "platform/sdk/LinkOpener.h"

namespace {

namespace fs = std::filesystem;

TEST(LinkOpener, RecordsSafeLinksAndRefusesOthers) {
    qb::Runtime rt;
    auto* opener = rt.AddSystem(std::make_unique<qb::RecordingLinkOpener>());
    EXPECT_TRUE(qb::OpenURL("https://apps.example/quellbrook"));
    EXPECT_TRUE(qb::OpenURL("mailto:help@example.org?subject=Hi"));
    // Another scheme, an option-looking argument or a control character never reaches
    // the handler.
    EXPECT_FALSE(qb::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(qb::OpenURL("--help"));
    EXPECT_FALSE(qb::OpenURL("https://x.example/\nrm"));
    EXPECT_FALSE(qb::OpenURL(""));
    // The exact list also proves that none of the refused links was recorded.
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{"https://apps.example/quellbrook",
                                                          "mailto:help@example.org?subject=Hi"}));
    EXPECT_TRUE(rt.log().Contains("refused to open link: file:///etc/passwd"));
}

// The desktop opener runs the handler found on PATH; a stand-in handler writes down the
// arguments it got, so the test sees exactly what the handler would see.
TEST(DesktopLinkOpener, HandsTheLinkOverAsOneArgumentWithoutAShell) {
    // mkdtemp writes the final name over the X characters, so it needs a buffer it may change.
    std::string pattern = (fs::temp_directory_path() / "qb_link_opener_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path handler = dir / "xdg-open";
    const fs::path seen = dir / "seen.txt";
    // The script writes the argument count and the first argument to a temporary name and then
    // renames it, so the wait below cannot see a half-written file.
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << seen.string()
                           << ".tmp\"\nmv \"" << seen.string() << ".tmp\" \"" << seen.string()
                           << "\"\n";
    chmod(handler.c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    qb::Runtime rt;
    auto* opener = rt.AddSystem(std::make_unique<qb::DesktopLinkOpener>());
    // A shell would split this link at the spaces and run the touch command; handed over directly,
    // it arrives as one argument.
    const std::string link =
        "https://apps.example/q?a=1&b=2 $(touch " + (dir / "pwned").string() + "); echo `id`";
    EXPECT_TRUE(opener->Open(link));
    // The handler runs as a separate process, so its file may appear after Open returns; the wait
    // gives up after 1000 * 10 ms, about 10 seconds.
    for (int i = 0; i < 1000 && !fs::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", oldPath.c_str(), 1);

    std::ifstream in(seen);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, link);
    EXPECT_FALSE(fs::exists(dir / "pwned")) << "nothing of the link ran as a command";
    fs::remove_all(dir);
}

}  // namespace
