// A level played from outside the maps: a shared level the player imported, or the day's
// challenge. While one is set, the level scene builds its layout instead of the selected
// level's and the win records nothing of the maps (no stars, no gold, no opened level, no
// kept attempt); it tells `onWin` instead. It stays set across the reloads of a lost
// attempt and is cleared when the menu scene comes back. One per runtime, as a system.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/core/Template.h"

namespace qb {
class Runtime;
}

class CustomLevel : public qb::EngineSystem {
  public:
    struct Play {
        qb::Template layout;
        /// The level whose rules apply (attack time, tutorial); 0 for a level of no map.
        int rulesLevel = 0;
        /// Shown where the HUD names the level ("Daily challenge").
        std::string title;
        /// Analytics name of the kind of play: "PLAY_" + it and "WIN_" + it are sent.
        std::string eventName;
        /// The menu panel to come back to (its object name) and the screen file that holds it.
        std::string returnPanel;
        std::string returnScreen;
        /// Called once per won attempt with the line's length.
        std::function<void(float lineLength)> onWin;
    };

    /// The runtime's custom play system (installed on first use).
    static CustomLevel& Of(qb::Runtime& rt);
    /// The play set on the current runtime, or null.
    static const Play* Current();
    /// The level whose rules the level scene follows: the play's, else the selected one.
    static int RulesLevel();

    void Set(Play play) { play_ = std::move(play); }
    void Clear() { play_.reset(); }
    const Play* play() const { return play_ ? &*play_ : nullptr; }

  private:
    std::optional<Play> play_;
};
