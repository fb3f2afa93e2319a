// Requests the platform's in-app review dialog. Nothing in the game's code calls it; a
// scene event or a button can.
#pragma once

#include "platform/core/Component.h"

class RateManager : public qb::Component {
  public:
    /// The live instance; set on creation.
    static RateManager* rate;

    /// On creation: becomes `rate`.
    void Awake() override;
    /// Clears `rate` when it is this one. Must not start sequences.
    void OnDestroy() override;

    /// Requests a review flow and launches it; an error ends the flow silently.
    void RequestReviews();
};
