/*
 * Gives a run its desktop services: ads, consent, review, app services and attribution, driven by
 * a settings file or by defaults. InstallServices expects AnalyticsSink and PrefServices to be in
 * the runtime already and skips the parts that need them when they are not. Crash reports and
 * stored analytics events depend on a data folder, which RunDataFolder picks for this code and for
 * level play alike. ApplyAdMode reads the settings back from the installed ad network, so it has
 * to come after InstallServices and once the scene's AppLovinInitializer objects exist.
 */
#include "content/ServicesSetup.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/AssetPaths.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/CrashReporter.h"
#include "platform/sdk/DesktopAdNetwork.h"
#include "platform/sdk/DesktopAppServices.h"
#include "platform/sdk/DesktopConsentSdk.h"
#include "platform/sdk/DesktopServicesSettings.h"
#include "platform/sdk/InAppReview.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/EventTable.h"
#include "progress/PrefServices.h"
#include "services/AdRequestRecord.h"
#include "services/AppLovinInitializer.h"
#include "services/TcfConsent.h"

namespace content {

namespace {

// Headless runs date things from 2024-01-01 so their reports stay the same.
constexpr int64_t kHeadlessEpoch = 1704067200;

// A window plays with the game's own files; a headless run only with the files it names.
std::filesystem::path SettingsFile(const qb::Runtime& rt, const std::string& given,
                                   const char* own) {
    // A named file wins in both modes. The empty path a headless run gets otherwise means "use the
    // defaults" to LoadServicesSettings.
    if (!given.empty()) return given;
    return rt.headless ? std::filesystem::path() : qb::AssetsDir() / "settings" / own;
}

qb::DesktopServicesSettings LoadServicesSettings(qb::Runtime& rt,
                                                 const std::filesystem::path& file) {
    // No file was asked for, so the defaults apply without an error being logged.
    if (file.empty()) return {};
    std::vector<std::string> errors;
    qb::DesktopServicesSettings settings;
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened does not stop the run: the default settings stay and the reason
    // is logged with any parser errors below.
    if (!in) {
        errors.push_back(file.string() + ": could not open");
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        settings = qb::ParseDesktopServicesSettings(text.str(), file.string(), errors);
    }
    for (const std::string& e : errors)
        rt.log().Error("services settings: " + e + " (the default stays)");
    return settings;
}

// Without a folder there is no crash reporter and no event table, so nothing here touches the
// disk.
void InstallDataFolderServices(qb::Runtime& rt, const std::filesystem::path& folder) {
    if (folder.empty()) return;
    if (std::optional<std::string> crash = qb::CrashReporter::TakePreviousReport(folder)) {
        // Only the first line goes to the log, next to the path of the full report. A report with
        // no line break gives npos, and substr then keeps all of it.
        const std::string first = crash->substr(0, crash->find('\n'));
        rt.log().Error("found a crash report of an earlier run (" +
                       (folder / qb::CrashReporter::kPreviousName).string() + "): " + first);
    }
    std::string error;
    // Failing to install the reporter is logged and the event table is still tried.
    if (!qb::CrashReporter::Install(folder, error)) rt.log().Error(error);
    if (qb::AnalyticsSink* sink = qb::AnalyticsSink::Of(rt)) {
        std::unique_ptr<qb::EventTable> table = qb::EventTable::Open(folder, error);
        if (table) {
            // Set before the table is handed over to the sink. The handler refers to the runtime,
            // so the table must not report errors after the runtime is gone.
            table->SetErrorHandler([&rt](const std::string& text) { rt.log().Error(text); });
            sink->AttachTable(std::move(table));
        } else {
            rt.log().Error(error + "; analytics events are kept in memory only");
        }
    }
}

// Works out the verdict from the stored strings each time the section is evaluated, so it reflects
// the store at that moment. Without PrefServices the whole section is null.
qb::Report::Json ConsentJson(qb::Runtime& rt) {
    const AppLovinInitializer* ads = AppLovinInitializer::instance;
    PrefServices* services = PrefServices::Of(rt);
    if (!services) return nullptr;
    const qb::KeyValueStore& store = services->store();
    tcf::Strings s;
    // The IABTCF_ keys are the storage names set by the IAB consent framework, so they must keep
    // this exact spelling.
    s.purposeConsents = store.GetString("IABTCF_PurposeConsents", "");
    s.purposeLegitimateInterests = store.GetString("IABTCF_PurposeLegitimateInterests", "");
    s.vendorConsents = store.GetString("IABTCF_VendorConsents", "");
    s.vendorLegitimateInterests = store.GetString("IABTCF_VendorLegitimateInterests", "");
    const tcf::Verdict v = tcf::Evaluate(s);
    // A missing cmp_accept reads as -1 and counts as not accepted, as does 0; 1 counts as
    // accepted. The ads pointer may be null, in which case cmp is false.
    return {{"CMP_ACCEPT", store.GetInt("cmp_accept", -1) > 0},
            {"cmp", ads && ads->cmp},
            {"canShowAds", v.canShowAds()},
            {"canShowPersonalizedAds", v.canShowPersonalizedAds()},
            {"isCMPConsent", tcf::AddtlConsentGiven(store.GetString("IABTCF_AddtlConsent", ""))}};
}

}  // namespace

// A folder named on the command line wins. Otherwise a headless run gets an empty path, which
// callers take as "keep nothing on disk", and a window gets the default folder.
std::filesystem::path RunDataFolder(const qb::Runtime& rt, const qb::LaunchOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    return rt.headless ? std::filesystem::path() : qb::DefaultDataFolder();
}

void InstallServices(qb::Runtime& rt, const qb::LaunchOptions& options, qb::Report& report) {
    const qb::DesktopServicesSettings settings =
        LoadServicesSettings(rt, SettingsFile(rt, options.servicesFile, "services.json"));
    rt.AddSystem(std::make_unique<qb::NetworkReachability>(settings.online));
    rt.AddSystem(std::make_unique<AdRequestRecord>());
    rt.AddSystem(std::make_unique<qb::DesktopAdNetwork>(rt, settings));
    // Consent needs the preference store and the review service needs the store link, so both are
    // left out when there is no PrefServices.
    if (PrefServices* prefs = PrefServices::Of(rt)) {
        rt.AddSystem(std::make_unique<qb::DesktopConsentSdk>(
            rt, prefs->store(),
            qb::DesktopConsentSdk::Options{settings.gdprApplies, settings.consentUpdateError,
                                           settings.consentFormError, settings.consentLatency}));
        rt.AddSystem(std::make_unique<qb::DesktopInAppReview>(rt, prefs->linkIOSStore));
    }
    auto app = std::make_unique<qb::DesktopAppServices>(
        rt, SettingsFile(rt, options.remoteConfigFile, "remote_config.json"),
        settings.appServicesAvailable);
    if (rt.headless) {
        // Whole seconds since startup are added to the fixed date: 90.7 seconds in, the clock
        // reads 1704067200 + 90 = 1704067290. This has to be set before app is moved into the
        // runtime below.
        app->SetWallClock([&rt] {
            return kHeadlessEpoch + static_cast<int64_t>(rt.clock().realtimeSinceStartup);
        });
    }
    rt.AddSystem(std::move(app));
    rt.AddSystem(std::make_unique<qb::DesktopAttribution>(rt));
    // Events are timed by the runtime's own clock, not by the wall clock given to the app
    // services.
    if (qb::AnalyticsSink* sink = qb::AnalyticsSink::Of(rt))
        sink->SetClock([&rt] { return rt.clock().time; });
    InstallDataFolderServices(rt, RunDataFolder(rt, options));

    // A missing record gives an empty array, so readers of the report find a list either way.
    report.AddSection("ads", [](qb::Runtime& r) {
        const AdRequestRecord* record = AdRequestRecord::Of(r);
        return record ? record->ToJson() : qb::Report::Json::array();
    });
    report.AddSection("consent", [](qb::Runtime& r) { return ConsentJson(r); });
}

void ApplyAdMode(qb::Runtime& rt) {
    const auto* network = rt.GetSystem<qb::DesktopAdNetwork>();
    // Only the Off mode changes anything. In other modes noAds keeps the value it has; it is not
    // reset to false here.
    if (!network || network->settings().mode != qb::DesktopServicesSettings::AdMode::Off) return;
    // The scene's creation hooks may not have run yet, so the component is looked up.
    for (AppLovinInitializer* ads : rt.FindObjectsOfType<AppLovinInitializer>(true))
        ads->noAds = true;
}

}  // namespace content
