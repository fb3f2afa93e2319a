/*
 * Ties the drawing components to the names used in data files and sets the one collision rule they
 * need. Field names map straight to members of the drawing controller, except the layer mask,
 * which goes through its own reader because it accepts two forms. The collision rule looks its
 * layer up by name, so that layer must be defined before the rule is applied.
 */
#include "drawing/DrawingComponents.h"

#include "drawing/DestroyPath.h"
#include "drawing/DrawingManager.h"
#include "drawing/FreezeMoving.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsFieldCodec.h"

namespace {

// A layer mask as the physics files write it (layer names, or the bits as a number), or
// {"except": [names]} for every layer but those, so layers added later are included.
qb::LayerMask ReadLayerMask(const qb::Json& v, const qb::JsonContext& ctx, qb::LoadScope& scope) {
    qb::LayerMask mask;
    if (v.is_object()) {
        qb::CheckFields(v, ctx, {"except"});
        // The array is read as an ordinary mask of the named layers and then flipped: naming just
        // "Drawing" gives a mask with every bit set but that one.
        qb::FieldCodec<qb::LayerMask>::Read(qb::ReadArray(v, "except", ctx), ctx.At("except"),
                                            scope, mask);
        return ~mask;
    }
    qb::FieldCodec<qb::LayerMask>::Read(v, ctx, scope, mask);
    return mask;
}

}  // namespace

void RegisterDrawingComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    // These are the designer's settings; stroke state such as the point lists and the line length
    // is left to the code. The two lists of enum names follow the numeric order of their enums,
    // from 0 up.
    registry.Register<DrawingManager>("DrawingManager")
        .Field("storeLines", &DrawingManager::storeLines)
        .Field("path", &DrawingManager::path)
        .Field("supportLinePrefab", &DrawingManager::supportLinePrefab)
        .Field("massCenter", &DrawingManager::massCenter)
        .Field("mousePointer", &DrawingManager::mousePointer)
        .Custom("layerMask",
                [](DrawingManager& d, const qb::Json& v, const qb::JsonContext& ctx,
                   qb::LoadScope& scope) { d.layerMask = ReadLayerMask(v, ctx, scope); })
        .Field("colorStart", &DrawingManager::colorStart)
        .Field("colorEnd", &DrawingManager::colorEnd)
        .Field("material", &DrawingManager::material)
        .Field("widthStart", &DrawingManager::widthStart)
        .Field("widthEnd", &DrawingManager::widthEnd)
        .Field("offsetX", &DrawingManager::offsetX)
        .Field("offsetY", &DrawingManager::offsetY)
        .Field("verticesDistance", &DrawingManager::verticesDistance)
        .Field("fixedPosition", &DrawingManager::fixedPosition)
        .Field("isPermanent", &DrawingManager::isPermanent)
        .Field("lifeTime", &DrawingManager::lifeTime)
        .Enum("colliderType", &DrawingManager::colliderType, {"Polygon_Collider", "Edge_Collider"})
        .Field("showMassCenter", &DrawingManager::showMassCenter)
        .Field("massCenterPrecision", &DrawingManager::massCenterPrecision)
        .Field("dynamicMass", &DrawingManager::dynamicMass)
        .Field("massScale", &DrawingManager::massScale)
        .Field("gravityScale", &DrawingManager::gravityScale)
        .Enum("overlapHandling", &DrawingManager::overlapHandling,
              {"Follow_The_Edge", "Cut_After_Collision", "None"})
        .Field("freezeWhileDrawing", &DrawingManager::freezeWhileDrawing)
        .Field("tagCantDraw", &DrawingManager::tagCantDraw)
        .Field("lenghLimit", &DrawingManager::lenghLimit)
        .Field("useCombinedClick", &DrawingManager::useCombinedClick)
        .Field("combinedKey", &DrawingManager::combinedKey);
    // Takes no fields, since its lifetime and permanence are copied from the controller in Start.
    registry.Register<DestroyPath>("DestroyPath");
    registry.Register<FreezeMoving>("FreezeMoving");
}

void ConfigureDrawingPhysics() {
    const int drawing = qb::Layers::NameToLayer("Drawing");
    // Passing the layer twice switches off contacts within it. Finished lines are put on this
    // layer too, so they do not push each other either. A negative number means the layer was not
    // found, and then nothing changes.
    if (drawing >= 0) qb::Physics2D::IgnoreLayerCollision(drawing, drawing);
}
