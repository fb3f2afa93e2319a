#include "hazards/WaterFloating.h"

#include <cmath>

#include "characters/BeeController2.h"
#include "level/GameController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

bool WaterFloating::_checkInit(const std::string& tag, const std::string& layer) {
    return BeeController2::_checkInit(tag, layer);
}

void WaterFloating::OnTriggerStay2D(qb::Collider2D& other) {
    const GameController* gcon = GameController::gcon;
    if (!gcon || !gcon->playing || !_checkInit(other.tag(), FloatingObjsTag)) return;
    qb::Rigidbody2D* body = other.attachedRigidbody();
    if (!body) return;
    const qb::Transform& t = other.gameObject().transform();
    const qb::Vec2 offset = qb::Rotate(buoyancyCentreOffset.xy(), t.rotation());
    actionPoint = t.position() + qb::Vec3(offset);
    // The surface and the float height are in the units of the layout holding the water, so
    // a layout fitted to a taller screen keeps its water where its picture is.
    const qb::Transform* layout = transform().parent();
    const float surface =
        layout ? layout->TransformPoint(qb::Vec3(0, waterLevel, 0)).y : waterLevel;
    const float height = layout ? floatHeight * std::abs(layout->lossyScale().y) : floatHeight;
    forceFactor = 1.0f - (actionPoint.y - surface) / height;
    if (forceFactor <= 0.0f) return;
    const float f = forceFactor - body->velocity().y * bounceDamp;
    const qb::Vec2 g = qb::Physics2D::gravity();
    uplift = qb::Vec3(-g * f);
    body->AddForceAtPosition(uplift.xy(), actionPoint.xy());
}
