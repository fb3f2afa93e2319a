// The game's reporting helper: named analytics events, the analytics ad-impression event
// and ad revenue for the attribution service. Analytics events are dropped until the
// app-services SDK has reported its dependencies available (CrashlyticsInit).
#pragma once

#include <cstdint>
#include <string>

namespace qb {
struct ImpressionData;
}

class LogEventManager {
  public:
    /// A revenue event of an ad network that reports in micro-units.
    struct RevenueEvent {
        int64_t valueMicros = 0;
        std::string currencyCode;
    };

    /// Logs an analytics event with that name and no parameters, once analytics is up.
    static void TrackEvent(const std::string& eventName);
    /// "ad_impression" with the impression's platform, source, unit, format, value and
    /// currency; nothing for a missing record or while analytics is not up. An impression
    /// without a revenue reports a value of 0.
    static void OnPaidEvent(const qb::ImpressionData* impressionData);
    /// The impression's ad-revenue record (source "ironsource_sdk", USD) to the
    /// attribution service, whatever the analytics state. An impression without a
    /// revenue sends no record: the network did not say what it earned.
    static void sendRevAdjust(const qb::ImpressionData* impressionData);
    /// An ad-revenue record of source "admob_sdk": micro-units / 1000000 in US dollars.
    static void sendRevAdjustAmod(int64_t revenueMicros);
    /// As sendRevAdjustAmod, in the event's currency.
    static void sendRevAdjust(const RevenueEvent& revenue);
};
