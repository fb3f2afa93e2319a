// Opening links (web pages, store pages, e-mail drafts) with the platform's handler. Every
// opener records what it was asked to open, so headless runs and tests can see the links.
#pragma once

#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace qb {

class Runtime;

class LinkOpener : public EngineSystem {
  public:
    /// The opener installed in the runtime, or null.
    static LinkOpener* Of(const Runtime& rt);

    /// Records the link and hands it to the platform. Links with a scheme other than
    /// http, https or mailto, or with control characters, are refused (logged, not
    /// opened, not recorded) because they could make the handler do something else.
    bool Open(const std::string& url);
    /// Every link accepted so far, in order.
    const std::vector<std::string>& opened() const { return opened_; }

    /// True for links this opener may pass on.
    static bool IsSafeLink(const std::string& url);

  protected:
    /// Hands an accepted link to the platform; false when that failed.
    virtual bool Launch(const std::string& url) = 0;

  private:
    std::vector<std::string> opened_;
};

/// Headless runs and tests: records only.
class RecordingLinkOpener final : public LinkOpener {
  protected:
    bool Launch(const std::string&) override { return true; }
};

/// Desktop: starts xdg-open with the link as its only argument (fork and exec, never a
/// shell), detached so the game neither waits for it nor leaves a zombie behind.
class DesktopLinkOpener final : public LinkOpener {
  protected:
    bool Launch(const std::string& url) override;
};

/// Opens a link through the current runtime's opener; false when there is none or the
/// link was refused.
bool OpenURL(const std::string& url);

}  // namespace qb
