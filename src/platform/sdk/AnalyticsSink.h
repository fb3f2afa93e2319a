// Where analytics events go. On a phone this is the app-services SDK; the desktop build
// keeps every event in order, for the headless report and the tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace qb {

class Runtime;

class AnalyticsSink : public EngineSystem {
  public:
    struct Event {
        std::string name;
        std::vector<std::pair<std::string, std::string>> parameters;  // in call order
    };

    /// The sink installed in the runtime, or null.
    static AnalyticsSink* Of(const Runtime& rt);

    void LogEvent(std::string name,
                  std::vector<std::pair<std::string, std::string>> parameters = {});
    const std::vector<Event>& events() const { return events_; }

  private:
    std::vector<Event> events_;
};

}  // namespace qb
