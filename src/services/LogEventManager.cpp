#include "services/LogEventManager.h"

#include "platform/core/Runtime.h"
#include "platform/sdk/AnalyticsSink.h"

void LogEventManager::TrackEvent(const std::string& eventName) {
    qb::Runtime* rt = qb::Runtime::Current();
    if (!rt) return;
    if (qb::AnalyticsSink* sink = qb::AnalyticsSink::Of(*rt)) sink->LogEvent(eventName);
}
