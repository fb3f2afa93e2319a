/*
 * Keeps each ad-revenue record in memory and copies it to the event table that the analytics sink
 * holds, if there is one.
 */
#include "platform/sdk/Attribution.h"

#include "platform/core/Runtime.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/storage/EventTable.h"

namespace qb {

Attribution* Attribution::Of(const Runtime& rt) {
    return rt.GetSystem<Attribution>();
}

void DesktopAttribution::TrackAdRevenue(const AdRevenueRecord& r) {
    records_.push_back(r);
    // Looked up per record, so a table attached later is still used.
    const AnalyticsSink* sink = AnalyticsSink::Of(rt_);
    if (EventTable* table = sink ? sink->table() : nullptr)
        table->AppendRevenue({r.source, r.revenue, r.currency, r.adNetwork, r.adUnit, r.placement});
}

}  // namespace qb
