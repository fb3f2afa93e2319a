// A dog of the level: stands still until the attack, then falls with the line and the
// blocks; looks at bees that come close, dies when a bee stings it, on spikes, on deadly
// hazards and in poison or lava (and then loses the level), and swims in water.
#pragma once

#include <string>

#include "characters/StateDog.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"

namespace qb {
class Rigidbody2D;
class RigAnimator;
}  // namespace qb

class DogController : public qb::Component {
  public:
    qb::Ref<qb::Rigidbody2D> body;
    std::string tagDie;
    bool alive = false;
    bool behit = false;
    bool bedie = false;
    bool swiming = false;
    bool enemieNear = false;
    qb::Ref<qb::RigAnimator> skeleton;
    qb::Ref<qb::RigAnimator> diePoison;
    qb::Ref<qb::GameObject> eyeHole;
    qb::Ref<qb::GameObject> hitboxDog;
    qb::Ref<qb::GameObject> face;
    qb::Ref<qb::GameObject> eyeL;
    qb::Ref<qb::GameObject> eyeR;
    qb::Ref<qb::GameObject> middleEyeL;
    qb::Ref<qb::GameObject> middleEyeR;
    qb::Ref<qb::GameObject> cantDraw;
    bool eyeFollowing = false;
    float limit1 = 0.0f;
    float limit2 = 0.0f;
    qb::Vec3 beeTarget{};
    StateDog currentState = StateDog::Idle;

    /// Every physics step, before the world steps: the pupils move towards the bee that
    /// was nearest at the last zone entry. Never waits.
    void FixedUpdate() override;
    /// Trigger enter (its own colliders and child triggers): deadly tags kill the dog.
    void OnTriggerEnter2D(qb::Collider2D& other) override;
    /// Contact begin: deadly tags and spikes kill the dog.
    void OnCollisionEnter2D(const qb::Collision2D& collision) override;

    /// After the level is built: the worn skin's face, flags reset, eyes placed.
    void CheckSkin();
    /// At the attack start: no more no-drawing area; a rigid body so the dog can fall.
    void SetStates();
    /// Back to the idle look, unless the dog is hurt, dead or the level is won.
    void SetIdle();
    /// A bee at `range` from the zone: near (look at it) when closer than twice the dog's
    /// sprite width.
    bool SetFaceNear(float range);
    /// Remembers where the nearest bee of the level is now (the pupils aim there).
    void checkNearestBee();
    /// Shows the skin's eye sockets and pupils and lets the pupils follow the bee.
    void SetFaceNearBee(const std::string& dEyeHole, const std::string& dEyeL,
                        const std::string& dEyeR);
    /// Shows the skin's face sprite on the face and on the hit box.
    void ChangeFaceDog(const std::string& dface);
    /// A bee touched the dog.
    void CheckHit();
    void setDrowning(bool on);
    void poiDead();
    qb::Sequence dying(bool getHit);
    qb::Sequence loseGame(float time);

  private:
    void Show(StateDog state);
    void MovePupil(qb::GameObject* pupil, const qb::GameObject* rest, float limit, float step);
};
