/*
 * Teaches the component registry to read the UI components from JSON. RegisterUiComponents ties
 * field names to members, and the helpers above it supply readers for values that need more than a
 * plain assignment. A reader checks the single value as soon as it is read and reports a bad one
 * through its JsonContext. Whatever depends on a second field or on other objects is queued with
 * LoadScope::Defer and looked at later, so forward references and any field order work. Deferred
 * work holds components through Ref and checks them again before use.
 */
#include "platform/ui/UiComponents.h"

#include <filesystem>

#include "platform/core/ComponentRegistry.h"
#include "platform/render/SpriteCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace qb {

namespace {

// A sprite path below assets/sprites; empty means none (a plain rectangle).
std::string ReadSprite(const Json& v, const JsonContext& ctx) {
    // An empty string skips the file check: joined to the sprites folder it would name the folder
    // itself, which is not a regular file, and "no sprite" would be refused.
    std::string sprite = AsString(v, ctx);
    std::error_code ec;
    // The overload taking an error_code does not throw on a filesystem error. It returns false, so
    // an unreadable path ends in the same message as a missing file.
    if (!sprite.empty() &&
        !std::filesystem::is_regular_file(SpriteCache::DefaultSpritesDir() / sprite, ec)) {
        ctx.Fail("expected a sprite in assets/sprites, no file '" + sprite + "'");
    }
    return sprite;
}

template <class T>
auto SpriteField(std::string T::*member) {
    // The member pointer is captured by value, so one reader serves string fields of different
    // components, here Image::sprite and Button::disabledSprite.
    return [member](T& c, const Json& v, const JsonContext& ctx, LoadScope&) {
        c.*member = ReadSprite(v, ctx);
    };
}

Vec2 ReadAnchor(const Json& v, const JsonContext& ctx) {
    const Vec2 a = AsVec2(v, ctx);
    // Written as a negated "inside" test so that NaN fails too, since every comparison with NaN is
    // false. [0, 1] passes, while [0.5, 1.2] is refused because of its y.
    if (!(a.x >= 0.0f && a.x <= 1.0f && a.y >= 0.0f && a.y <= 1.0f)) {
        ctx.Fail("expected an anchor [x, y] with both between 0 and 1");
    }
    return a;
}

// Once every field of the component is set, the lower anchor must not lie above the
// upper one (the element would turn inside out).
void CheckAnchorOrder(RectTransform& rt, const JsonContext& ctx, LoadScope& scope) {
    // The check runs later, when the component may be gone. A Ref then yields null and the check
    // is skipped, where a captured reference would dangle.
    Ref<RectTransform> ref(&rt);
    // Checking at once would compare a new value with an old one: anchorMin [0.8, 0.8] could be
    // refused merely because anchorMax [1, 1] had not been read yet. Equal anchors pass, as they
    // describe a single point.
    scope.Defer([ref, ctx] {
        const RectTransform* r = ref.get();
        if (r && (r->anchorMin.x > r->anchorMax.x || r->anchorMin.y > r->anchorMax.y)) {
            ctx.Fail("expected anchorMin at or below anchorMax on both axes");
        }
    });
}

using AnchorSetter = void (*)(RectTransform&, Vec2);

// The setter is a plain function pointer, so the lambdas given to it must not capture anything.
// The range is checked before the setter runs, and each anchor field that is present queues its
// own order check.
auto AnchorField(AnchorSetter set) {
    return [set](RectTransform& r, const Json& v, const JsonContext& ctx, LoadScope& scope) {
        set(r, ReadAnchor(v, ctx));
        CheckAnchorOrder(r, ctx, scope);
    };
}

// {"ref": "object path", "call": "Action"} entries, bound once the whole load exists.
void ReadClickActions(Button& button, const Json& v, const JsonContext& ctx, LoadScope& scope) {
    const Json& list = AsArray(v, ctx);
    Ref<Button> self(&button);
    for (size_t i = 0; i < list.size(); ++i) {
        // The context of this one entry, so an error names the entry at fault and not just the
        // list. It is copied into the deferred call below, which outlives this loop pass.
        const JsonContext ectx = ctx.At(i);
        const Json& entry = AsObject(list[i], ectx);
        // An entry may carry a "comment", which nothing here reads.
        CheckFields(entry, ectx, {"ref", "call", "comment"});
        const std::string path = ReadString(entry, "ref", ectx);
        const std::string action = ReadString(entry, "call", ectx);
        // Path, action and context are copied, but the scope is captured by reference, so the
        // deferred calls must run while the scope is still alive.
        scope.Defer([self, path, action, ectx, &scope] {
            // The steps after the null check dereference the target, so this code relies on Fail
            // not returning.
            GameObject* target = scope.FindByPath(path);
            if (!target)
                ectx.At("ref").Fail("expected a reference to an object, no object '" + path + "'");
            // Only a bare name is tested for duplicates. "Play" is refused when two objects carry
            // that name, while "Menu/Play" contains a slash and skips the count.
            if (path.find('/') == std::string::npos && scope.CountNamed(path) > 1) {
                ectx.At("ref").Fail("expected a reference to one object, several are named '" +
                                    path + "' (give a path)");
            }
            std::vector<std::string> known;
            // A registry carried by the scope wins over the global one, so a load with its own
            // registry finds the actions registered there.
            const ComponentRegistry& registry =
                scope.registry() ? *scope.registry() : ComponentRegistry::Global();
            // An empty function means the action was not found. The names gathered in known are
            // then listed in the error, for example "Play, Quit", or "it has none".
            std::function<void()> call = registry.BindAction(*target, action, &known);
            if (!call) {
                std::string list;
                for (const std::string& k : known)
                    list += (list.empty() ? "" : ", ") + k;
                ectx.At("call").Fail("expected an action of a component on '" + path + "' (" +
                                     (list.empty() ? "it has none" : list) + "), got '" + action +
                                     "'");
            }
            // If the button has gone in the meantime the binding is dropped quietly, but a wrong
            // ref or call has already been reported by then.
            if (Button* b = self.get()) b->AddListener(std::move(call));
        });
    }
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& r) {
    // "anchor" is a short form that puts both anchors on the same point. It sets the same two
    // members as anchorMin and anchorMax, so giving it together with either of them lets the later
    // write win.
    r.Register<RectTransform>("RectTransform")
        .Custom("anchorMin", AnchorField([](RectTransform& t, Vec2 a) { t.anchorMin = a; }))
        .Custom("anchorMax", AnchorField([](RectTransform& t, Vec2 a) { t.anchorMax = a; }))
        .Custom("anchor",
                AnchorField([](RectTransform& t, Vec2 a) { t.anchorMin = t.anchorMax = a; }))
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Custom("offsetMin", [](RectTransform& t, const Json& v, const JsonContext& ctx,
                                LoadScope&) { t.SetOffsetMin(AsVec2(v, ctx)); })
        .Custom("offsetMax", [](RectTransform& t, const Json& v, const JsonContext& ctx,
                                LoadScope&) { t.SetOffsetMax(AsVec2(v, ctx)); })
        .Field("fitSafeArea", &RectTransform::fitSafeArea);
    r.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    r.Register<CanvasScaler>("CanvasScaler")
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    r.Register<Image>("Image")
        .Custom("sprite", SpriteField(&Image::sprite))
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
                    // The amount is read into a local and handed to SetFillAmount, so loading
                    // takes the same route as code that changes the fill at run time.
                    float amount = 1.0f;
                    FieldCodec<float>::Read(v, ctx, scope, amount);
                    img.SetFillAmount(amount);
                });
    // fontSize passes 1 and 1000 to AsFloat as its limits, so a size of 0 is out of range.
    r.Register<Text>("Text")
        .Field("text", &Text::text)
        .Custom("fontSize", [](Text& t, const Json& v, const JsonContext& ctx,
                               LoadScope&) { t.fontSize = AsFloat(v, ctx, 1.0f, 1000.0f); })
        .Field("bold", &Text::bold)
        .Field("color", &Text::color)
        .Enum("alignment", &Text::alignment, {"Left", "Center", "Right"})
        .Field("outlineColor", &Text::outlineColor);
    // onClick needs the custom reader because its entries point at other objects, which may not be
    // loaded yet when this field is read.
    r.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Custom("disabledSprite", SpriteField(&Button::disabledSprite))
        .Custom("onClick", ReadClickActions);
    r.Register<GridLayoutGroup>("GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("columns", &GridLayoutGroup::columns)
        .Field("paddingTop", &GridLayoutGroup::paddingTop)
        .Field("paddingBottom", &GridLayoutGroup::paddingBottom)
        .Field("fitHeight", &GridLayoutGroup::fitHeight);
    r.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("wheelStep", &ScrollRect::wheelStep)
        .Field("dragThreshold", &ScrollRect::dragThreshold);
    r.Register<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("interactable", &Slider::interactable)
        .Field("fillImage", &Slider::fillImage)
        .Field("handle", &Slider::handle)
        .Custom("value", [](Slider& s, const Json& v, const JsonContext& ctx, LoadScope& scope) {
            // As with the image's fill amount, the number goes through the setter and not straight
            // into a member.
            float value = 0.0f;
            FieldCodec<float>::Read(v, ctx, scope, value);
            s.SetValue(value);
        });
}

}  // namespace qb
