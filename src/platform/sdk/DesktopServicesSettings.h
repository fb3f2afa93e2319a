// How the desktop stand-ins for the phone SDKs behave, from a settings file
// (assets/settings/services.json, or the file of --services): whether test ads run at
// all, how long loads take and whether they fill, whether the device is online, and how
// the consent and app-services SDKs answer. Every failure path of the services can be
// run by editing it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qb {

struct AdUnitSettings {
    double latency = 1.0;  // real seconds from a load request to its answer
    bool noFill = false;   // every load fails with "no fill"
    int noFillFirst = 0;   // the first n loads fail with "no fill", later ones fill
    double revenue = 0.0;  // US dollars reported per impression
};

struct DesktopServicesSettings {
    enum class AdMode { Off, Test };

    AdMode mode = AdMode::Off;
    AdUnitSettings interstitial{1.0, false, 0, 0.012};
    AdUnitSettings rewarded{1.5, false, 0, 0.020};
    AdUnitSettings banner{0.8, false, 0, 0.0008};
    double interstitialCloseAfter = 3.0;  // seconds before the close button appears
    double rewardedSeconds = 10.0;        // length of the test video
    bool online = true;
    // Consent SDK.
    bool gdprApplies = true;
    bool consentUpdateError = false;
    bool consentFormError = false;
    double consentLatency = 0.3;
    // App-services SDK: false makes the dependency check report a missing dependency.
    bool appServicesAvailable = true;
};

/// Reads the settings text; `name` names the file in messages. Never throws: a value
/// that is missing keeps its default, and a malformed file or value keeps the default
/// and adds a message (`file: /pointer: expected ...`) to `errors`.
DesktopServicesSettings ParseDesktopServicesSettings(std::string_view text, const std::string& name,
                                                     std::vector<std::string>& errors);

}  // namespace qb
