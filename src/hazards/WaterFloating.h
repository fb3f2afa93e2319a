// A water volume that lifts floating objects: a trigger whose stay call-back pushes every
// object tagged as floating up with a force that is -g at the surface, grows with depth and
// vanishes `floatHeight` above it, damped by the object's vertical speed.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class WaterFloating : public qb::Component {
  public:
    /// Height of the surface and the lift's reach above it, in the units of the parent
    /// (the layout): a fitted layout scales them with itself.
    float waterLevel = 0.0f;
    float floatHeight = 2.0f;
    float bounceDamp = 0.05f;
    qb::Vec3 buoyancyCentreOffset{};  // where the lift acts, turned with the object
    float forceFactor = 0.0f;         // working values of the last lift
    std::string FloatingObjsTag;      // comma-separated tags of what floats
    qb::Vec3 actionPoint{};
    qb::Vec3 uplift{};

    /// True when `tag` is one of the comma-separated entries of `layer`.
    static bool _checkInit(const std::string& tag, const std::string& layer);

    /// Every physics step a collider stays inside while the level is played: the lift of a
    /// floating object, applied to its body at the turned action point during the next step.
    void OnTriggerStay2D(qb::Collider2D& other) override;
};
