// Whether the device can reach the internet (by carrier data or a local network). On a
// phone the platform answers; on desktop the services settings say online or offline,
// so the offline paths of the ads and the remote configuration can be run.
#pragma once

#include "platform/core/EngineSystem.h"

namespace qb {

class Runtime;

class NetworkReachability : public EngineSystem {
  public:
    explicit NetworkReachability(bool reachable = true) : reachable_(reachable) {}

    static NetworkReachability* Of(const Runtime& rt);
    /// False without a reachability service.
    static bool Reachable(const Runtime& rt);

    virtual bool IsReachable() const { return reachable_; }
    void SetReachable(bool reachable) { reachable_ = reachable; }

  private:
    bool reachable_;
};

}  // namespace qb
