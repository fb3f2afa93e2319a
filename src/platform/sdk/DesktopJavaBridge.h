// The desktop stand-in for the Java bridge: the window is the activity, the main thread's
// dispatcher is the UI thread, and toasts go to the toast overlay. Every toast is kept so
// a headless report can list it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/JavaBridge.h"

namespace qb {

class Dispatcher;

class DesktopJavaBridge : public JavaBridge {
  public:
    struct Toast {
        std::string text;
        int duration = kLengthShort;
        double time = 0.0;  // from the clock, if one is set
    };
    using Show = std::function<void(const std::string& text, float seconds)>;

    /// `dispatcher` stands in for the UI thread's queue and must outlive the bridge.
    explicit DesktopJavaBridge(Dispatcher& dispatcher) : dispatcher_(dispatcher) {}

    /// Where toasts appear (the toast overlay); unset, they are only recorded.
    void SetShow(Show show) { show_ = std::move(show); }
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    /// Simulates an app without a foreground activity.
    void SetActivity(bool present) { activity_ = present; }

    bool HasCurrentActivity() const override { return activity_; }
    void RunOnUiThread(std::function<void()> action) override;
    void MakeToastAndShow(const std::string& text, int duration) override;

    /// Seconds a toast stays up, as on a phone: 2 for short, 3.5 for long.
    static float Seconds(int duration);
    const std::vector<Toast>& toasts() const { return toasts_; }

  private:
    Dispatcher& dispatcher_;
    Show show_;
    std::function<double()> clock_;
    std::vector<Toast> toasts_;
    bool activity_ = true;
};

}  // namespace qb
