/*
 * Tells the ComponentRegistry how to fill five visual component types from JSON. Each Register
 * call names a type, and the calls chained to it tie a key to a member. Field takes the member
 * directly, Enum adds the names its values are written with, and Custom runs a function where a
 * value needs a limit or a setter. The strings are the data's vocabulary, so renaming one means
 * changing the data that uses it.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace qb {

namespace {

// A sprite is drawn in the world, a few metres across; larger ones would only overflow the
// rasteriser's pixel sizes.
constexpr float kMaxSpriteSize = 1000.0f;

}  // namespace

void RegisterRenderComponents(ComponentRegistry& r) {
    r.Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Custom("size", [](SpriteRenderer& c, const Json& v, const JsonContext& ctx,
                           LoadScope&) { c.size = AsSize(v, ctx, kMaxSpriteSize); })
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Enum("maskInteraction", &SpriteRenderer::maskInteraction,
              {"None", "VisibleInsideMask", "VisibleOutsideMask"})
        .Field("maskGroup", &SpriteRenderer::maskGroup);
    // maskGroup is the link between the two types: the render system gives a masked SpriteRenderer
    // the masks whose group number equals its own.
    r.Register<SpriteMask>("SpriteMask")
        .Field("sprite", &SpriteMask::sprite)
        .Field("size", &SpriteMask::size)
        .Field("pivot", &SpriteMask::pivot)
        .Field("maskGroup", &SpriteMask::maskGroup);
    // The count goes through SetPositionCount, with 0 and 1000 as the limits given to AsInt, so
    // the list of points is resized with it. The points themselves have no key here: new ones
    // start as copies of the last, or at the origin, until code moves them.
    r.Register<LineRenderer>("LineRenderer")
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("sortingOrder", &LineRenderer::sortingOrder)
        .Custom("positionCount", [](LineRenderer& line, const Json& v, const JsonContext& ctx,
                                    LoadScope&) { line.SetPositionCount(AsInt(v, ctx, 0, 1000)); });
    r.Register<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("bold", &TextMesh::bold)
        .Field("color", &TextMesh::color)
        .Enum("align", &TextMesh::align, {"Left", "Center", "Right"})
        .Field("sortingOrder", &TextMesh::sortingOrder);
    r.Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("backdrop", &Camera::backdrop);
}

}  // namespace qb
