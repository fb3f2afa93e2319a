#include "platform/sdk/AnalyticsSink.h"

#include "platform/core/Runtime.h"

namespace qb {

AnalyticsSink* AnalyticsSink::Of(const Runtime& rt) {
    return rt.GetSystem<AnalyticsSink>();
}

void AnalyticsSink::LogEvent(std::string name,
                             std::vector<std::pair<std::string, std::string>> parameters) {
    events_.push_back({std::move(name), std::move(parameters)});
}

}  // namespace qb
