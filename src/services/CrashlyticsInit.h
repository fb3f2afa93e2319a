// Start-up of the app-services SDK (analytics, remote configuration, crash reporting):
// checks its dependencies, fetches the two remote values that control consent gating,
// and hands over to the ad manager, to load ads at once or to run the consent flow.
#pragma once

#include <atomic>

#include "platform/core/Component.h"

class CrashlyticsInit : public qb::Component {
  public:
    /// The app-services SDK reported its dependencies available; analytics events are
    /// dropped until then. Written once by the dependency check's worker thread.
    static std::atomic<bool> initComplete;

    /// A new run's services start: analytics waits for this run's dependency check. A
    /// copy that comes with a reloaded menu scene does nothing.
    void Awake() override;
    /// First frame: starts the dependency check (the first instance only).
    void Start() override;
    /// The run's instance goes: analytics is off again.
    void OnDestroy() override;

    /// Reads the activated remote values into the ad manager and hands over to it
    /// (steps after activation; public for tests).
    void ApplyRemoteValues();

  private:
    static CrashlyticsInit* instance_;
    void Fetch();
};
