// The attacking bee. This first version holds the fields level assembly sets and the
// hive-side steps (waiting in the hive, leaving it, ending the attack); the flight,
// roles, recoils and explosion are the characters' own work.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace qb {
class Rigidbody2D;
class TargetJoint2D;
}  // namespace qb

class BeeController2 : public qb::Component {
  public:
    int _idBee = 0;
    bool _Flying = false;
    qb::Ref<qb::GameObject> Target;
    qb::Ref<qb::Rigidbody2D> body;
    qb::Ref<qb::TargetJoint2D> targetJoint;
    bool _alive = true;
    bool left = false;

    /// Back to the hive's origin, frozen, without gravity; chooses its dog.
    void ResetPos();
    /// Leaves the hive: the body is simulated and may turn no more.
    void StartAttack();
    /// Stops steering; the body is frozen.
    void EndAttack();
    /// How often StartAttack ran (the release order of a hive can be checked by it).
    int attackStarts() const { return attackStarts_; }

  private:
    qb::Rigidbody2D* Body() const;
    int attackStarts_ = 0;
};
