// What the game asks of the app-services SDK: its dependency check, remote configuration
// (defaults, fetch, activate, read) and analytics events. On a phone this wraps the
// SDK; the desktop build ships DesktopAppServices. The dependency check continues on a
// worker thread; every other completion arrives on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Json.h"

namespace qb {

class Runtime;

class AppServices : public EngineSystem {
  public:
    enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
    enum class TaskOutcome { Completed, Faulted, Cancelled };
    enum class FetchStatus { Success, Failure, Pending };
    enum class FailureReason { None, Throttled, Error, Other };
    struct FetchInfo {
        FetchStatus lastFetchStatus = FetchStatus::Pending;
        FailureReason failureReason = FailureReason::None;
        std::string throttledEndTime;  // when the service serves fetches again
    };
    /// An analytics parameter: a string, an integer or a double.
    using Parameter = std::pair<std::string, Json>;

    static AppServices* Of(const Runtime& rt);
    static std::string StatusName(DependencyStatus status);

    /// `continuation` runs on a worker thread and must only touch thread-safe state.
    virtual void CheckAndFixDependenciesAsync(
        std::function<void(DependencyStatus)> continuation) = 0;
    virtual std::string DefaultAppName() const = 0;
    /// Safe from any thread; `done` runs on the main thread.
    virtual void SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                  std::function<void()> done) = 0;
    virtual void FetchAsync(double minimumCacheAgeSeconds,
                            std::function<void(TaskOutcome)> done) = 0;
    virtual FetchInfo Info() const = 0;
    virtual void ActivateAsync(std::function<void(bool activated)> done) = 0;
    /// The active value, else the default, as an integer (0 when it is not one).
    virtual int64_t GetLong(const std::string& key) const = 0;
    /// The active value, else the default, else "".
    virtual std::string GetString(const std::string& key) const = 0;
    virtual void LogEvent(const std::string& name, std::vector<Parameter> parameters = {}) = 0;
};

}  // namespace qb
