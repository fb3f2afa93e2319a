// What the game asks of the phone's Java bridge: the host activity, its UI thread and
// its toasts. On a phone this is JNI; the desktop build ships DesktopJavaBridge.
#pragma once

#include <functional>
#include <string>

namespace qb {

class JavaBridge {
  public:
    static constexpr int kLengthShort = 0;
    static constexpr int kLengthLong = 1;

    virtual ~JavaBridge() = default;

    /// True while an activity hosts the game (false while it starts up or closes).
    virtual bool HasCurrentActivity() const = 0;
    /// Queues `action` for the activity's UI thread. Safe from any thread; the action
    /// must not touch game state.
    virtual void RunOnUiThread(std::function<void()> action) = 0;
    /// Creates a toast with the text and shows it; UI thread only. `duration` is
    /// kLengthShort or kLengthLong.
    virtual void MakeToastAndShow(const std::string& text, int duration) = 0;
};

}  // namespace qb
