// The system clipboard, for codes the player copies out of the game and pastes into it.
// A window run uses the desktop's clipboard (SDL); a headless run keeps one of its own, so
// tests and scripts never read or change the player's. One per runtime, as a system.
#pragma once

#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"

namespace qb {

class Runtime;

class Clipboard : public EngineSystem {
  public:
    /// The runtime's clipboard, or null when none is installed.
    static Clipboard* Of(const Runtime& rt);
    /// The desktop's clipboard; it needs SDL's video to be running.
    static std::unique_ptr<Clipboard> Desktop();
    /// A clipboard of the run's own, holding `text` at first.
    static std::unique_ptr<Clipboard> InMemory(std::string text = {});

    /// "" when the clipboard holds no text.
    virtual std::string GetText() const = 0;
    /// False when the text could not be placed there.
    virtual bool SetText(const std::string& text) = 0;
};

}  // namespace qb
