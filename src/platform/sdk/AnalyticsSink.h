// Where analytics events go. On a phone this is the app-services SDK; the desktop build
// keeps every event in order (for the headless report and the tests) and, when a table
// is attached, appends each one to the event table of the player's store, so a player or
// developer can read them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Json.h"

namespace qb {

class EventTable;
class Runtime;

class AnalyticsSink : public EngineSystem {
  public:
    using Parameter = std::pair<std::string, Json>;
    struct Event {
        std::string name;
        std::vector<Parameter> parameters;  // in call order
        double time = 0.0;                  // game seconds
    };

    AnalyticsSink();
    ~AnalyticsSink() override;

    /// The sink installed in the runtime, or null.
    static AnalyticsSink* Of(const Runtime& rt);

    /// Appends events to this table as well from now on (null: memory only).
    void AttachTable(std::unique_ptr<EventTable> table);
    EventTable* table() const { return table_.get(); }
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    void LogEvent(std::string name, std::vector<Parameter> parameters = {});
    const std::vector<Event>& events() const { return events_; }

  private:
    std::vector<Event> events_;
    std::unique_ptr<EventTable> table_;
    std::function<double()> clock_;
};

}  // namespace qb
