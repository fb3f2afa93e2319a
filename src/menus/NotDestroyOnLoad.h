// Marks the run's root object: the first one survives every scene load with the managers
// under it; a copy that arrives with a reloaded scene destroys itself.
#pragma once

#include "platform/core/Component.h"

class NotDestroyOnLoad : public qb::Component {
  public:
    static NotDestroyOnLoad* d;

    /// On creation: the first instance keeps its object across scene loads; any later one
    /// destroys its object. Runs before the managers' own creation hooks on the object.
    void Awake() override;
    /// Clears d when it is this one. Must not start sequences.
    void OnDestroy() override;
};
