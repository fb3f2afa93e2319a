/*
 * Fills the global component registry with the field tables that connect names in asset files to
 * members of the engine's C++ components. Each Register call opens a table for one type, and the
 * chained calls add its keys: Field binds a key to a member, Enum adds the list of accepted words,
 * and Custom runs a function on the JSON value. RegisterEngineComponents is the entry point; it
 * passes one registry through the visual and UI tables here and then to the animation and physics
 * modules.
 */
#include "content/EngineComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

// A sprite is drawn in the world, a few metres across; larger ones would only overflow the
// rasteriser's pixel sizes.
constexpr float kMaxSpriteSize = 1000.0f;

// The quoted strings are what asset files spell, so renaming one breaks the files that use it,
// while a C++ member can be renamed freely as long as its pointer here follows.
void RegisterVisuals(qb::ComponentRegistry& r) {
    using namespace qb;
    // The size is read by AsSize with kMaxSpriteSize as its limit, which a plain Field has no
    // place for. The Enum words come without values beside them, so keep their order in step with
    // the enum's own.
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
    r.Register<SpriteMask>("SpriteMask")
        .Field("sprite", &SpriteMask::sprite)
        .Field("size", &SpriteMask::size)
        .Field("pivot", &SpriteMask::pivot)
        .Field("maskGroup", &SpriteMask::maskGroup);
    // The count goes through SetPositionCount instead of a member, after AsInt has read it with
    // the bounds 0 and 1000. No key exists for the points themselves, so a file can say how many
    // there are but not where they lie.
    r.Register<LineRenderer>("LineRenderer")
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("sortingOrder", &LineRenderer::sortingOrder)
        .Custom("positionCount", [](LineRenderer& line, const Json& v, const JsonContext& ctx,
                                    LoadScope&) { line.SetPositionCount(AsInt(v, ctx, 0, 1000)); });
    // The key here is "align", whereas the UI's Text spells the same three choices "alignment";
    // the two are not interchangeable in a file.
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

// Of these UI types only Canvas has a "sortingOrder" key; Image and Text have none, unlike the
// world-space renderers, which carry one each.
void RegisterUi(qb::ComponentRegistry& r) {
    using namespace qb;
    r.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("fitSafeArea", &RectTransform::fitSafeArea);
    r.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    r.Register<CanvasScaler>("CanvasScaler")
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    // The maskMode words lack the "Mask" ending that SpriteRenderer's maskInteraction uses:
    // "VisibleInside" here, "VisibleInsideMask" there.
    r.Register<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Enum("fillMethod", &Image::fillMethod, {"None", "Horizontal", "Vertical", "Radial360"})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("mask", &Image::mask)
        .Enum("maskMode", &Image::maskMode, {"None", "VisibleInside", "VisibleOutside"})
        .Custom("fillAmount",
                [](Image& img, const Json& v, const JsonContext& ctx, LoadScope& scope) {
                    // The number is read into a local first because the fill amount is set through
                    // SetFillAmount, not by writing a member. FieldCodec is the reader called by
                    // hand here, given the same context and scope the registry passed in.
                    float amount = 1.0f;
                    FieldCodec<float>::Read(v, ctx, scope, amount);
                    img.SetFillAmount(amount);
                });
    r.Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("bold", &Text::bold)
        .Field("color", &Text::color)
        .Enum("alignment", &Text::alignment, {"Left", "Center", "Right"})
        .Field("outlineColor", &Text::outlineColor);
    r.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("disabledSprite", &Button::disabledSprite);
    // The limits are written straight to their members, but the value goes through SetValue, so a
    // file's value takes the same route as one set from code.
    r.Register<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("interactable", &Slider::interactable)
        .Field("fillImage", &Slider::fillImage)
        .Field("handle", &Slider::handle)
        .Custom("value", [](Slider& s, const Json& v, const JsonContext& ctx, LoadScope& scope) {
            float value = 0.0f;
            FieldCodec<float>::Read(v, ctx, scope, value);
            s.SetValue(value);
        });
}

}  // namespace

void RegisterEngineComponents() {
    // Object loaders are given this same global registry, so registration has to come before any
    // file naming these components is built.
    auto& registry = qb::ComponentRegistry::Global();
    RegisterVisuals(registry);
    RegisterUi(registry);
    qb::RegisterAnimComponents(registry);
    qb::RegisterPhysicsComponents(registry);
}

}  // namespace content
