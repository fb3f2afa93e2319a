// A window run whose display goes away under it still writes the report it was asked for:
// the X server ending, or another client destroying the game's window.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "TestTempFolder.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void EndServer(const std::filesystem::path& dir) {
    kill(std::stoi(ReadFile(dir / "xvfb.pid")), SIGTERM);
}

// Destroys every top-level window on the display, as a rogue client may: Xvfb runs no
// window manager, so they are the game's. Xlib is opened here so the tests need no link
// to it.
void DestroyWindows(const std::filesystem::path& dir) {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(x11, nullptr) << dlerror();
    using Window = unsigned long;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto root = reinterpret_cast<Window (*)(void*)>(dlsym(x11, "XDefaultRootWindow"));
    auto query = reinterpret_cast<int (*)(void*, Window, Window*, Window*, Window**, unsigned*)>(
        dlsym(x11, "XQueryTree"));
    auto destroy = reinterpret_cast<int (*)(void*, Window)>(dlsym(x11, "XDestroyWindow"));
    auto release = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFree"));
    auto close = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
    std::string name = ":" + ReadFile(dir / "display");
    while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
        name.pop_back();
    void* display = open(name.c_str());
    ASSERT_NE(display, nullptr) << "cannot open display " << name;
    Window rootWindow = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    query(display, root(display), &rootWindow, &parent, &children, &count);
    EXPECT_GT(count, 0u) << "the game has no window";
    for (unsigned i = 0; i < count; ++i)
        destroy(display, children[i]);
    if (children != nullptr) release(children);
    close(display);  // flushes the requests
    dlclose(x11);
}

struct DisplayEnd {
    const char* what;
    void (*end)(const std::filesystem::path& dir);
};

void PrintTo(const DisplayEnd& end, std::ostream* out) {
    *out << end.what;
}

class DisplayLoss : public testing::TestWithParam<DisplayEnd> {};

TEST_P(DisplayLoss, AWindowRunStillWritesItsReport) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb on this machine";
    qb::test::TempFolder folder;
    const std::filesystem::path dir = folder.Path();
    // Xvfb picks a free display and names it on fd 3; the game's first log line means its
    // window is open. The game's exit code lands in rc once it ends.
    const std::string script =
        "cd '" + dir.string() +
        "' || exit 9\n"
        "Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>display 2>/dev/null &\n"
        "echo $! >xvfb.pid\n"
        "for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done\n"
        "(DISPLAY=:$(cat display) SDL_AUDIODRIVER=dummy '" QB_BINARY
        "' --size 540x960 --data-dir data --report report.json >log 2>&1; echo $? >rc) "
        "</dev/null &\n"
        "for i in $(seq 300); do grep -q '\\[info\\]' log && break; sleep 0.1; done\n"
        "sleep 0.5\n";
    std::ofstream(dir / "run.sh") << script;
    ASSERT_EQ(std::system(("bash '" + dir.string() + "/run.sh'").c_str()), 0);

    GetParam().end(dir);
    for (int i = 0; i < 300 && ReadFile(dir / "rc").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EndServer(dir);  // the window case leaves it running

    EXPECT_EQ(ReadFile(dir / "rc"), "1\n") << "the run did not end as asked\n"
                                           << ReadFile(dir / "log");
    const std::string report = ReadFile(dir / "report.json");
    EXPECT_NE(report.find("\"frames\""), std::string::npos) << "no report\n"
                                                            << ReadFile(dir / "log");
}

INSTANTIATE_TEST_SUITE_P(Ends, DisplayLoss,
                         testing::Values(DisplayEnd{"ServerEnds", EndServer},
                                         DisplayEnd{"WindowDestroyed", DestroyWindows}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
