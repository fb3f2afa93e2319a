/*
 * Keeps the run's ad requests in call order, lets an outcome be replaced by index and writes the
 * list as JSON.
 */
#include "services/AdRequestRecord.h"

#include "platform/core/Runtime.h"

AdRequestRecord* AdRequestRecord::Of(const qb::Runtime& rt) {
    return rt.GetSystem<AdRequestRecord>();
}

int AdRequestRecord::Add(std::string kind, std::string outcome, double time) {
    requests_.push_back({std::move(kind), std::move(outcome), time});
    // Entries are only ever appended, so an index keeps pointing at the same request.
    return static_cast<int>(requests_.size()) - 1;
}

void AdRequestRecord::SetOutcome(int index, std::string outcome) {
    // An index out of range is ignored, including the -1 a caller holds when it has no request.
    if (index >= 0 && index < static_cast<int>(requests_.size()))
        requests_[static_cast<size_t>(index)].outcome = std::move(outcome);
}

qb::Report::Json AdRequestRecord::ToJson() const {
    qb::Report::Json out = qb::Report::Json::array();
    for (const Request& r : requests_)
        out.push_back(
            {{"kind", r.kind}, {"outcome", r.outcome}, {"time", qb::ReportNumber(r.time)}});
    return out;
}
