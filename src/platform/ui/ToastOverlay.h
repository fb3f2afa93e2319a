// Short notices over everything ("Not enough gold"): a dark rounded pill with white text
// in the bottom third of the screen that fades out. Every message shown is kept, so a
// headless report can list them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

namespace qb {

class Renderer;
class Runtime;

class ToastOverlay : public EngineSystem {
  public:
    static constexpr float kDefaultSeconds = 2.5f;
    static constexpr float kFadeOutSeconds = 0.5f;

    explicit ToastOverlay(Runtime& rt) : rt_(rt) {}

    /// Shows a message for this many real seconds (so it also runs while the game is
    /// paused); a new message replaces the one on screen.
    void Show(const std::string& message, float seconds = kDefaultSeconds);
    /// Every message shown, oldest first.
    const std::vector<std::string>& messages() const { return messages_; }
    /// The message on screen now ("" when none) and its opacity 0..1.
    const std::string& current() const;
    float opacity() const;

    /// Draws the toast over everything drawn so far; the renderer's frame must be open.
    void Draw(Renderer& renderer) const;

  private:
    double Now() const;

    Runtime& rt_;
    std::vector<std::string> messages_;
    std::string message_;
    double shownAt_ = 0.0;
    float seconds_ = 0.0f;
};

/// Shows a toast on the current runtime's overlay (logs an error when there is none).
void ShowToast(const std::string& message, float seconds = ToastOverlay::kDefaultSeconds);

}  // namespace qb
