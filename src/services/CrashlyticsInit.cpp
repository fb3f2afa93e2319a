/*
 * Runs a chain of asynchronous steps, each started when the one before completes: dependency
 * check, defaults, fetch, activation, and finally ApplyRemoteValues, which fills in the ad
 * manager's consent settings and chooses how ads start. One instance owns the chain; a second copy
 * returns early from Awake, Start and OnDestroy. The callbacks hold a Ref and test it before using
 * the component, which may be gone by then.
 */
#include "services/CrashlyticsInit.h"

#include <map>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/sdk/AppServices.h"
#include "services/AppLovinInitializer.h"
#include "services/LevelCmpList.h"

// Atomic because a worker thread sets it while analytics calls elsewhere read it.
std::atomic<bool> CrashlyticsInit::initComplete{false};
CrashlyticsInit* CrashlyticsInit::instance_ = nullptr;

namespace {

constexpr const char* kCmpEnabled = "CMP_ENABLED";
constexpr const char* kLevelCmp = "LEVEL_CMP";

}  // namespace

void CrashlyticsInit::Awake() {
    if (instance_) return;
    instance_ = this;
    initComplete = false;
}

void CrashlyticsInit::OnDestroy() {
    // A copy that goes away must not clear the live instance or switch its analytics off.
    if (instance_ != this) return;
    instance_ = nullptr;
    initComplete = false;
}

void CrashlyticsInit::Start() {
    if (instance_ != this) return;
    qb::Runtime& rt = runtime();
    qb::AppServices* services = qb::AppServices::Of(rt);
    if (!services) {
        qb::LogError("app services: none in this run; analytics and remote configuration are off");
        return;
    }
    const qb::Ref<CrashlyticsInit> self(this);
    // Fetched before the check starts, so the worker thread can post without going through the
    // component.
    qb::Dispatcher* mainThread = &rt.dispatcher();
    services->CheckAndFixDependenciesAsync(
        [self, services, mainThread](qb::AppServices::DependencyStatus status) {
            // A worker thread: only the flag, the SDK's thread-safe calls and posts to the
            // main thread happen here.
            if (status != qb::AppServices::DependencyStatus::Available) {
                const std::string name = qb::AppServices::StatusName(status);
                // The name is captured by value, since the post may run after this callback's
                // locals are gone.
                mainThread->Post([name] {
                    qb::LogError("Could not resolve all app-services dependencies: " + name);
                });
                return;
            }
            // Set before the remote values are fetched, so analytics does not depend on the fetch
            // succeeding.
            initComplete = true;
            const std::string app = services->DefaultAppName();
            // The defaults go in before the fetch: "0" keeps gating off and "-1" matches no
            // ordinary level.
            services->SetDefaultsAsync({{kCmpEnabled, "0"}, {kLevelCmp, "-1"}}, [self, app] {
                if (CrashlyticsInit* init = self.get()) {
                    qb::LogInfo("app services: default app " + app + " ready");
                    init->Fetch();
                }
            });
        });
}

void CrashlyticsInit::Fetch() {
    qb::AppServices* services = qb::AppServices::Of(runtime());
    if (!services) return;
    const qb::Ref<CrashlyticsInit> self(this);
    services->FetchAsync(0.0, [self, services](qb::AppServices::TaskOutcome outcome) {
        if (!self) return;
        using Task = qb::AppServices::TaskOutcome;
        if (outcome == Task::Cancelled) {
            qb::LogInfo("Fetch canceled.");
        } else if (outcome == Task::Faulted) {
            qb::LogInfo("Fetch encountered an error.");
        } else {
            qb::LogInfo("Fetch completed successfully!");
        }
        // The outcome above is only logged. What happens next follows the SDK's record of the last
        // fetch, and only Success leads to activation.
        const qb::AppServices::FetchInfo info = services->Info();
        using Status = qb::AppServices::FetchStatus;
        using Reason = qb::AppServices::FailureReason;
        switch (info.lastFetchStatus) {
            case Status::Success:
                // The activation result is ignored: the values then in force are applied whether
                // it is true or false.
                services->ActivateAsync([self](bool) {
                    if (CrashlyticsInit* init = self.get()) init->ApplyRemoteValues();
                });
                break;
            case Status::Failure:
                if (info.failureReason == Reason::Throttled) {
                    qb::LogInfo("Fetch throttled until " + info.throttledEndTime);
                } else if (info.failureReason == Reason::Error) {
                    qb::LogInfo("Fetch failed for unknown reason");
                }
                break;
            case Status::Pending:
                qb::LogInfo("Latest Fetch call still pending.");
                break;
        }
    });
}

void CrashlyticsInit::ApplyRemoteValues() {
    qb::AppServices* services = qb::AppServices::Of(runtime());
    AppLovinInitializer* ads = AppLovinInitializer::instance;
    if (!services || !ads) return;
    // Only exactly 1 switches gating on; 0 or 2 leaves it off.
    ads->cmp = services->GetLong(kCmpEnabled) == 1;
    const std::string levels = services->GetString(kLevelCmp);
    std::string why;
    if (std::optional<std::vector<int>> list = ParseLevelCmp(levels, &why)) {
        ads->SettingShowCMP = std::move(*list);
    } else {
        // A broken list must not keep ads from loading: no level asks again.
        qb::LogError("remote config: LEVEL_CMP \"" + levels + "\": " + why +
                     "; the default \"-1\" stays");
        ads->SettingShowCMP = {-1};
    }
    // Ads load at once when gating is off or consent was settled earlier. Otherwise the consent
    // flow takes over and starts the loading itself.
    if (!ads->cmp || ads->CMP_ACCEPT()) {
        ads->InitLoadAds();
    } else {
        ads->StarCMP_Admod();
    }
}
