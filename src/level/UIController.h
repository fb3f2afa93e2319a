// The level scene's user interface: grades the line while it is drawn and starts the
// attack once the line is finished; reached through `uicon`.
#pragma once

#include "platform/core/Component.h"

class UIController : public qb::Component {
  public:
    /// The interface of the current level scene; null when none exists.
    static UIController* uicon;

    /// On creation: registers as `uicon`.
    void Awake() override;
    /// When destroyed: clears `uicon` if it still points here. Must not start sequences.
    void OnDestroy() override;

    /// The drawn line's accumulated length changed.
    void _CheckLineLength(float length);
    /// The line body is finished: starts the level when a line exists.
    void StartGame();
};
