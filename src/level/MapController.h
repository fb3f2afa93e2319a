// The designer settings of one level layout: its hives, dog spots, movable parts and tuning
// values. One sits on the root of every layout; level assembly reads it when it builds.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace qb {
class Rigidbody2D;
}
class PushMachine;

class MapController : public qb::Component {
  public:
    std::vector<qb::Ref<qb::GameObject>> beeBoxes;  // hives, in order; empty slots skipped
    std::vector<qb::Ref<qb::GameObject>> dogs;      // dog spots (placeholders)
    std::vector<qb::Ref<qb::GameObject>> hedgehog;  // static until the attack
    std::vector<qb::Ref<qb::Rigidbody2D>> blocksCanFall;
    std::vector<qb::Ref<PushMachine>> machines;
    int numberOfBees = 0;
    std::vector<qb::Ref<qb::GameObject>> BanRange;  // shown only until the attack
    bool hardMode = false;
    bool shootBee = false;
    bool largeBee = false;
    bool kingBee = false;
    float _timePlay = 7.0f;
    float _maxLength = 0.0f;
    float _length2Star = 0.0f;
    float _length3Star = 0.0f;

    /// Copies the layout's settings into the assembler and the level controller.
    void FindLocationsOfTiles();
    /// Every frame: when the layout's scale changed during the attempt, the length limits
    /// follow. Cheap otherwise.
    void Update() override;
    /// Switches hedgehogs and BanRange objects between the frozen state (false) and the
    /// attack state (true).
    void _ActiveBlocks(bool activ);

  private:
    /// The star lengths and the length limit, set in the layout's own units, in world
    /// units for the layout's current scale.
    void FitLengths();
    float fitted_ = 0.0f;  // the layout scale the lengths were given for; 0 before
};
