/*
 * Sends analytics events to the app-services SDK and ad revenue to the attribution SDK. Events
 * pass through Analytics(), which gives null until this run's dependency check has succeeded, so
 * early events are dropped and not queued. Revenue passes through TrackRevenue, which does not
 * wait for that check. Without a current runtime both do nothing.
 */
#include "services/LogEventManager.h"

#include "platform/core/Runtime.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/AppServices.h"
#include "platform/sdk/Attribution.h"
#include "services/CrashlyticsInit.h"

namespace {

qb::AppServices* Analytics() {
    qb::Runtime* rt = qb::Runtime::Current();
    return rt && CrashlyticsInit::initComplete ? qb::AppServices::Of(*rt) : nullptr;
}

void TrackRevenue(const qb::AdRevenueRecord& record) {
    qb::Runtime* rt = qb::Runtime::Current();
    if (qb::Attribution* attribution = rt ? qb::Attribution::Of(*rt) : nullptr)
        attribution->TrackAdRevenue(record);
}

// Amounts arrive in millionths of a currency unit: 2500000 is sent as 2.5.
void SendMicros(int64_t micros, const std::string& currency) {
    qb::AdRevenueRecord record;
    record.source = "admob_sdk";
    // Single precision, as the attribution SDK's revenue field is.
    record.revenue = static_cast<float>(micros) / 1000000.0f;
    record.currency = currency;
    TrackRevenue(record);
}

}  // namespace

void LogEventManager::TrackEvent(const std::string& eventName) {
    if (qb::AppServices* analytics = Analytics()) analytics->LogEvent(eventName);
}

void LogEventManager::OnPaidEvent(const qb::ImpressionData* impressionData) {
    if (!impressionData) return;
    qb::AppServices* analytics = Analytics();
    if (!analytics) return;
    const qb::ImpressionData& d = *impressionData;
    analytics->LogEvent("ad_impression", {{"ad_platform", "ironSource"},
                                          {"ad_source", d.adNetwork},
                                          {"ad_unit_name", d.adUnit},
                                          {"ad_format", d.placement},
                                          {"value", d.revenue.value_or(0.0)},
                                          {"currency", "USD"}});
}

// An impression without revenue is skipped here, while OnPaidEvent still reports it with the value
// 0. The amount is already in whole units, so it is not divided.
void LogEventManager::sendRevAdjust(const qb::ImpressionData* impressionData) {
    if (!impressionData || !impressionData->revenue) return;
    const qb::ImpressionData& d = *impressionData;
    TrackRevenue({"ironsource_sdk", *d.revenue, "USD", d.adNetwork, d.adUnit, d.placement});
}

void LogEventManager::sendRevAdjustAmod(int64_t revenueMicros) {
    SendMicros(revenueMicros, "USD");
}

// Keeps the event's own currency code, where sendRevAdjustAmod fixes it to USD.
void LogEventManager::sendRevAdjust(const RevenueEvent& revenue) {
    SendMicros(revenue.valueMicros, revenue.currencyCode);
}
