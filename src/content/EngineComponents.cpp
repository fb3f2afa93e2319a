#include "content/EngineComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace content {

namespace {

void RegisterVisuals(qb::ComponentRegistry& r) {
    using namespace qb;
    r.Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Enum("maskInteraction", &SpriteRenderer::maskInteraction,
              {"None", "VisibleInsideMask", "VisibleOutsideMask"})
        .Field("maskGroup", &SpriteRenderer::maskGroup);
    r.Register<SpriteMask>("SpriteMask")
        .Field("sprite", &SpriteMask::sprite)
        .Field("size", &SpriteMask::size)
        .Field("pivot", &SpriteMask::pivot)
        .Field("maskGroup", &SpriteMask::maskGroup);
    r.Register<LineRenderer>("LineRenderer")
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("sortingOrder", &LineRenderer::sortingOrder);
    r.Register<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("bold", &TextMesh::bold)
        .Field("color", &TextMesh::color)
        .Enum("align", &TextMesh::align, {"Left", "Center", "Right"})
        .Field("sortingOrder", &TextMesh::sortingOrder);
}

}  // namespace

void RegisterEngineComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    RegisterVisuals(registry);
    qb::RegisterAnimComponents(registry);
    // Physics and UI components are added here as their layers land.
}

}  // namespace content
