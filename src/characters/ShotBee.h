// The Shot bee: it stays at its perch and, while the attack runs, fires stings in straight
// lines at the dogs, one dog after another. Before each shot it points its cannon and shows
// a blinking aim line up to the first thing in the way, so the player can read where the
// sting will go; a line that crosses the aim line takes the sting.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/core/Template.h"

namespace qb {
class LineRenderer;
}
class Sting;

class ShotBee : public qb::Component {
  public:
    qb::Ref<qb::GameObject> look;   // the rig, turned to point the cannon
    qb::Ref<qb::LineRenderer> aim;  // the aim line shown before each shot
    qb::Template sting;             // what it fires (carries a Sting)

    // Tuning, from the Shot template; lengths and speeds in the layout's own units.
    float firstShot = 0.0f;   // seconds from the attack's start to the first shot
    float reload = 0.0f;      // seconds from one shot to the next
    float aimTime = 0.0f;     // seconds the aim line shows before a shot
    float stingSpeed = 0.0f;  // units per second
    float muzzle = 0.0f;      // how far from the bee's middle a sting leaves
    float aimHeight = 0.0f;   // the point aimed at, above the dog's feet
    float aimReach = 0.0f;    // the longest aim line drawn

    /// The attack begins: the bee wakes up and starts shooting.
    void StartAttack();
    /// The level is won: no more shots, the aim line goes.
    void EndAttack();

    /// On creation: hides the aim line.
    void Awake() override;
    /// First frame: faces the first dog.
    void Start() override;
    /// Every frame while aiming: points at the dog and draws the aim line.
    void Update() override;

    /// The point it aims at now, in world units (its own position when there is no dog).
    qb::Vec2 AimPoint() const;
    /// Where a sting leaves the cannon for the current aim.
    qb::Vec2 MuzzlePoint() const;
    bool aiming() const { return aiming_; }
    /// The stings fired so far (those still in the scene).
    const std::vector<qb::Ref<Sting>>& stings() const { return stings_; }

  private:
    qb::Sequence Shooting();
    void Fire();
    /// The dog shot at next: each dog in turn, skipping the dead.
    void NextTarget();
    /// The layout's scale: tuning in layout units becomes world units.
    float Scale() const;
    void FaceAim();
    void ShowAim(bool on);

    qb::Ref<qb::GameObject> target_;
    size_t turn_ = 0;
    bool attacking_ = false;
    bool aiming_ = false;
    float aimClock_ = 0.0f;
    std::vector<qb::Ref<Sting>> stings_;
};
