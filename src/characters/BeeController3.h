// A second bee behaviour without a target joint: each physics step it sets its velocity
// straight at the nearest dog, recoils away from the dog for 0.3 s with an optional
// sideways drift, and otherwise dies, drops and hurts dogs like the attacking bee. No level
// starts it; it flies once something calls ResetPos and StartAttack.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/physics/Layers.h"

namespace qb {
class Rigidbody2D;
}

class BeeController3 : public qb::Component {
  public:
    int _idBee = 0;
    int _idInBox = 0;
    bool _Flying = false;
    qb::Ref<qb::GameObject> Target;
    qb::Ref<qb::Rigidbody2D> body;
    bool _bouncing = false;
    bool _alive = true;
    bool _flyingToFirstTarget = false;
    std::string tagDie;
    std::string tagDrown;
    std::string tagHit;
    bool left = false;
    bool runLeft = false;
    float dirChange = 0.0f;
    bool runRight = false;
    float forceExplode = 0.0f;
    float force = 0.0f;
    qb::LayerMask layerToHit;
    qb::Ref<qb::GameObject> bee;
    qb::Ref<qb::GameObject> smoke;
    float curSpeed = 0.0f;
    float waitTime = 0.01f;
    float curTime = 0.0f;

    static bool _checkInit(const std::string& tag, const std::string& layer);

    /// On creation: finds the body when the template did not name it.
    void Awake() override;
    /// Every physics step: the end of the first flight and the flight at the dog. Runs
    /// before the world steps; never waits.
    void FixedUpdate() override;
    /// Contact begin: recoil and hurting a dog, or death on spikes.
    void OnCollisionEnter2D(const qb::Collision2D& collision) override;
    /// Every physics step in contact: a recoil when none is running.
    void OnCollisionStay2D(const qb::Collision2D& collision) override;
    /// Trigger enter: drop, death, or the end of a recoil on "OutSide".
    void OnTriggerEnter2D(qb::Collider2D& other) override;

    void StartAttack();
    void EndAttack();
    void ResetPos();
    /// The dog to chase: the nearest one (the earlier one on a tie).
    void _CheckNearestTarget();
    qb::Sequence _bouncBack();
    void _dying();
    void explode();

  private:
    void RunAround();
    qb::Sequence WaitToAttack();
    qb::Rigidbody2D* Body() const;
    /// Unit vector from the bee to the point, zero when they (nearly) coincide.
    qb::Vec3 DirectionTo(qb::Vec3 point) const;
};
