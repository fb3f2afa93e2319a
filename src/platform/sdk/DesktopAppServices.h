// The desktop stand-in for the app-services SDK. Its dependency check runs on a worker
// thread, as on a phone; remote values come from a JSON file (RemoteConfigFile.h) read at
// each fetch; analytics events go to the analytics sink, which keeps them for the report
// and appends them to the store's event table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/sdk/AppServices.h"
#include "platform/sdk/SdkCallbacks.h"

namespace qb {

class AnalyticsSink;

class DesktopAppServices : public AppServices {
  public:
    /// `remoteConfig` empty: the service has no values, so every fetch brings none.
    DesktopAppServices(Runtime& rt, std::filesystem::path remoteConfig, bool available);

    /// Unix seconds now, for the throttling end time (headless runs fix it).
    void SetWallClock(std::function<int64_t()> now) { wallClock_ = std::move(now); }

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    std::string DefaultAppName() const override { return "[DEFAULT]"; }
    void SetDefaultsAsync(std::map<std::string, std::string> defaults,
                          std::function<void()> done) override;
    void FetchAsync(double minimumCacheAgeSeconds, std::function<void(TaskOutcome)> done) override;
    FetchInfo Info() const override { return info_; }
    void ActivateAsync(std::function<void(bool activated)> done) override;
    int64_t GetLong(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    void LogEvent(const std::string& name, std::vector<Parameter> parameters) override;

    /// Delivers completions that are due.
    void EndFrame() override;

  private:
    std::optional<std::string> Lookup(const std::string& key) const;
    std::optional<std::string> Default(const std::string& key) const;

    Runtime& rt_;
    std::filesystem::path remoteConfig_;
    bool available_;
    std::function<int64_t()> wallClock_;
    SdkCallbacks callbacks_;
    mutable std::mutex defaultsMutex_;  // defaults may be set from the dependency check's thread
    std::map<std::string, std::string> defaults_;
    std::optional<std::map<std::string, std::string>> fetched_;
    std::map<std::string, std::string> active_;
    FetchInfo info_;
};

}  // namespace qb
