/*
 * Checks links and passes them to the platform. OpenURL finds the current runtime's opener and
 * calls Open, which filters with IsSafeLink, records the link and then calls the virtual Launch.
 * The desktop Launch forks twice and waits only for the short-lived first child.
 */
#include "platform/sdk/LinkOpener.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/core/Runtime.h"

namespace qb {

LinkOpener* LinkOpener::Of(const Runtime& rt) {
    return rt.GetSystem<LinkOpener>();
}

bool LinkOpener::IsSafeLink(const std::string& url) {
    static constexpr const char* kSchemes[] = {"http://", "https://", "mailto:"};
    const bool known = std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](const char* s) {
        const std::string scheme(s);
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        }
        return true;
    });
    if (!known) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsSafeLink(url)) {
        if (Runtime* rt = Runtime::Current()) rt->log().Error("refused to open link: " + url);
        return false;
    }
    // Recorded before the launch, so a link whose launch fails still shows up in opened().
    opened_.push_back(url);
    return Launch(url);
}

bool DesktopLinkOpener::Launch(const std::string& url) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The intermediate child starts the handler in its own session and leaves at
        // once, so the handler is re-parented and never becomes our zombie.
        setsid();
        const pid_t handler = fork();
        if (handler == 0) {
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
            char program[] = "xdg-open";
            std::string arg = url;
            char* argv[] = {program, arg.data(), nullptr};
            execvp(program, argv);
            // Reached only when execvp fails; _exit skips the exit handlers and stream buffers
            // copied from the game.
            _exit(127);
        }
        _exit(handler < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then repeated so the child is still reaped.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // True means the handler process was forked; the exit code of xdg-open itself is not seen
    // here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool OpenURL(const std::string& url) {
    Runtime* rt = Runtime::Current();
    if (!rt) return false;
    LinkOpener* opener = LinkOpener::Of(*rt);
    if (!opener) {
        rt->log().Error("no link opener for: " + url);
        return false;
    }
    return opener->Open(url);
}

}  // namespace qb
