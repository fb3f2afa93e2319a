/*
 * Answers the dependency check, remote config and analytics calls from local sources. A successful
 * fetch parks its values in fetched_, activation moves them into active_, and the getters look
 * there before falling back to defaults_. Completions wait in callbacks_ until EndFrame delivers
 * those that are due, so a fetch's values can be activated only once its completion has been
 * delivered.
 */
#include "platform/sdk/DesktopAppServices.h"

#include <charconv>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/core/Json.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/RemoteConfigFile.h"

namespace qb {

namespace {

// Formats in UTC whatever the local time zone; 0 gives "1970-01-01T00:00:00Z", 20 characters,
// which fits the buffer.
std::string IsoTime(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

constexpr int64_t kThrottleSeconds = 3600;

}  // namespace

DesktopAppServices::DesktopAppServices(Runtime& rt, std::filesystem::path remoteConfig,
                                       bool available)
    : rt_(rt),
      remoteConfig_(std::move(remoteConfig)),
      available_(available),
      wallClock_([] { return static_cast<int64_t>(std::time(nullptr)); }) {}

void DesktopAppServices::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> continuation) {
    // Settled before the hand-over, so the worker's lambda never touches this object.
    const DependencyStatus status =
        available_ ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    callbacks_.RunOnWorker([continuation = std::move(continuation), status] {
        if (continuation) continuation(status);
    });
}

void DesktopAppServices::SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                          std::function<void()> done) {
    {
        std::lock_guard<std::mutex> lock(defaultsMutex_);
        // Merges into the existing defaults: a repeated key takes the new value and other keys
        // stay.
        for (auto& [key, value] : defaults)
            defaults_[key] = std::move(value);
    }
    callbacks_.Post(0.0, std::move(done));
}

// The file is read and the outcome settled during the call; only publishing them waits for the
// latency. The cache age is ignored, so each call reads the file again.
void DesktopAppServices::FetchAsync(double /*minimumCacheAgeSeconds*/,
                                    std::function<void(TaskOutcome)> done) {
    RemoteConfigFile file;
    if (!remoteConfig_.empty()) {
        std::vector<std::string> errors;
        try {
            // Bounded: the file stands for a download, and a device or folder is no file.
            const std::string text = ReadTextFile(remoteConfig_, remoteConfig_.string());
            file = ParseRemoteConfigFile(text, remoteConfig_.string(), errors);
        } catch (const JsonError& e) {
            errors.push_back(e.what());
        }
        for (const std::string& e : errors)
            rt_.log().Error("remote config: " + e + " (the default stays)");
    }
    // Comes after parsing so that it overrides the outcome the file asks for, while the file's
    // latency still applies.
    if (!NetworkReachability::Reachable(rt_)) file.fetch = RemoteConfigFile::Fetch::Error;

    TaskOutcome outcome = TaskOutcome::Completed;
    FetchInfo info;
    switch (file.fetch) {
        case RemoteConfigFile::Fetch::Success:
            info.lastFetchStatus = FetchStatus::Success;
            break;
        case RemoteConfigFile::Fetch::Error:
            outcome = TaskOutcome::Faulted;
            info = {FetchStatus::Failure, FailureReason::Error, ""};
            break;
        case RemoteConfigFile::Fetch::Throttled:
            outcome = TaskOutcome::Faulted;
            // With the clock at 1000 the end time is 4600, written "1970-01-01T01:16:40Z".
            info = {FetchStatus::Failure, FailureReason::Throttled,
                    IsoTime(wallClock_() + kThrottleSeconds)};
            break;
        // The outcome stays Completed although no values are kept, so a caller must look at Info()
        // too.
        case RemoteConfigFile::Fetch::Pending:
            info.lastFetchStatus = FetchStatus::Pending;
            break;
        case RemoteConfigFile::Fetch::Cancelled:
            outcome = TaskOutcome::Cancelled;
            info = {FetchStatus::Failure, FailureReason::Other, ""};
            break;
    }
    const bool success = info.lastFetchStatus == FetchStatus::Success;
    callbacks_.Post(file.latency, [this, outcome, info, success, values = std::move(file.values),
                                   done = std::move(done)]() mutable {
        // Set before done runs, so that done can read Info() and activate the new values. An
        // unsuccessful fetch leaves earlier unactivated values in place.
        info_ = info;
        if (success) fetched_ = std::move(values);
        if (done) done(outcome);
    });
}

void DesktopAppServices::ActivateAsync(std::function<void(bool activated)> done) {
    const bool activated = fetched_.has_value();
    if (fetched_) {
        // Replaces the whole active set at once, before done is delivered; keys absent from the
        // new set fall back to their defaults. The reset makes another activation report false
        // until a further fetch succeeds.
        active_ = std::move(*fetched_);
        fetched_.reset();
    }
    callbacks_.Post(0.0, [done = std::move(done), activated] {
        if (done) done(activated);
    });
}

std::optional<std::string> DesktopAppServices::Default(const std::string& key) const {
    std::lock_guard<std::mutex> lock(defaultsMutex_);
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

std::optional<std::string> DesktopAppServices::Lookup(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    return Default(key);
}

namespace {

// The whole text must be a decimal integer in range: "12" gives 12, while "12a", " 12", "+5" and
// "" give nothing.
std::optional<int64_t> ParseLong(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

}  // namespace

// Bypasses Lookup so that a malformed active value can still fall back: active "abc" with default
// "5" logs an error and returns 5. A missing or malformed default gives 0.
int64_t DesktopAppServices::GetLong(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) {
        if (const auto value = ParseLong(it->second)) return *value;
        rt_.log().Error("remote config: " + key + " = \"" + it->second +
                        "\" is not an integer; the default stays");
    }
    return ParseLong(Default(key)).value_or(0);
}

std::string DesktopAppServices::GetString(const std::string& key) const {
    return Lookup(key).value_or("");
}

void DesktopAppServices::LogEvent(const std::string& name, std::vector<Parameter> parameters) {
    if (AnalyticsSink* sink = AnalyticsSink::Of(rt_)) sink->LogEvent(name, std::move(parameters));
}

void DesktopAppServices::EndFrame() {
    callbacks_.Deliver(rt_.clock().realtimeSinceStartup);
}

}  // namespace qb
