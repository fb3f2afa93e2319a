// Every ad the game asked for in this run and what became of it, for the headless
// report's "ads" field (docs/cli.md).
#pragma once

#include <string>
#include <vector>

#include "platform/app/Report.h"
#include "platform/core/EngineSystem.h"

namespace qb {
class Runtime;
}

class AdRequestRecord : public qb::EngineSystem {
  public:
    struct Request {
        std::string kind;     // "banner", "interstitial", "rewarded"
        std::string outcome;  // "shown", "rewarded", "closed early", "no fill", ...
        double time = 0.0;    // game seconds of the request
    };

    static AdRequestRecord* Of(const qb::Runtime& rt);

    /// Adds a request; returns its index, so a later outcome can replace the first one.
    int Add(std::string kind, std::string outcome, double time);
    void SetOutcome(int index, std::string outcome);
    const std::vector<Request>& requests() const { return requests_; }
    qb::Report::Json ToJson() const;

  private:
    std::vector<Request> requests_;
};
