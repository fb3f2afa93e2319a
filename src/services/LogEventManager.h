// The game's analytics helper: named events go to the analytics service of the run.
#pragma once

#include <string>

class LogEventManager {
  public:
    /// Logs an analytics event with that name and no parameters. Every event is kept by
    /// the run's analytics sink (the desktop build's stand-in for the app-services SDK).
    static void TrackEvent(const std::string& eventName);
};
