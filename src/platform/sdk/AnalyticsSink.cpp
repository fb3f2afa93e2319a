/*
 * Records each analytics event in memory, in call order, after first appending it to the event
 * table when one is attached.
 */
#include "platform/sdk/AnalyticsSink.h"

#include "platform/core/Runtime.h"
#include "platform/storage/EventTable.h"

namespace qb {

AnalyticsSink::AnalyticsSink() = default;
AnalyticsSink::~AnalyticsSink() = default;

AnalyticsSink* AnalyticsSink::Of(const Runtime& rt) {
    return rt.GetSystem<AnalyticsSink>();
}

void AnalyticsSink::AttachTable(std::unique_ptr<EventTable> table) {
    table_ = std::move(table);
}

void AnalyticsSink::LogEvent(std::string name, std::vector<Parameter> parameters) {
    const double time = clock_ ? clock_() : 0.0;
    if (table_) {
        Json object = Json::object();
        // A parameter key given twice keeps its last value here, while the list in memory keeps
        // both.
        for (const auto& [key, value] : parameters)
            object[key] = value;
        table_->Append(name, object.dump(), time);
    }
    events_.push_back({std::move(name), std::move(parameters), time});
}

}  // namespace qb
