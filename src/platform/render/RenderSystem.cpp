/*
 * Turns the runtime's objects into drawing calls. DrawScene draws one picture in a fixed order:
 * backdrop, world components by sorting order, UI canvases, then toasts. In a window, EndFrame
 * first runs it in signing mode and draws for real only if the signature differs from that of the
 * picture on show. shown_, pictureLost_, drawnFrame_ and unchangedFrame_ record what the renderer
 * and the window currently hold, and screenshots and the render hook use them to decide whether to
 * draw again.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/SdlLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/app/AppHooks.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/ToastOverlay.h"
#include "platform/ui/UiTree.h"

namespace qb {

namespace {

// Comfortaa's capital letters are 0.78 of the font size tall.
constexpr float kCapHeight = 0.78f;
// What an element of a button or slider that is off looks like.
constexpr Color kDisabledFill{0.722f, 0.761f, 0.8f, 1.0f};  // #B8C2CC
constexpr Color kDisabledSpriteTint{0.62f, 0.64f, 0.67f, 0.9f};

// Multiplies channel by channel, so white leaves the other colour as it is and the alphas combine
// too.
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

MaskMode ToMaskMode(SpriteMaskInteraction m) {
    switch (m) {
        case SpriteMaskInteraction::VisibleInsideMask:
            return MaskMode::VisibleInside;
        case SpriteMaskInteraction::VisibleOutsideMask:
            return MaskMode::VisibleOutside;
        default:
            return MaskMode::None;
    }
}

TextAlignH ToAlign(TextAlign a) {
    return a == TextAlign::Left    ? TextAlignH::Left
           : a == TextAlign::Right ? TextAlignH::Right
                                   : TextAlignH::Center;
}

// The part of a rectangle a horizontal or vertical fill keeps.
PixelRect FilledPart(const ImageDraw& d) {
    PixelRect r = d.rect;
    // Clamped to 0..1; the test for greater than 0 also turns a NaN into an empty fill.
    const float amount = d.fillAmount > 0 ? Clamp01(d.fillAmount) : 0.0f;
    if (d.fill == ImageFill::Horizontal) {
        r.w *= amount;
        // A box at x 100, 200 wide and a quarter full, covers 100 to 150, or 250 to 300 from the
        // end.
        if (d.fillFromEnd) r.x = d.rect.x + d.rect.w - r.w;
    } else if (d.fill == ImageFill::Vertical) {
        r.h *= amount;
        // Pixel y grows downwards, so filling from the start means from the bottom edge: y 100,
        // height 200 and a quarter full gives y 250, height 50.
        if (!d.fillFromEnd) r.y = d.rect.y + d.rect.h - r.h;
    }
    return r;
}

}  // namespace

// One thing to draw, with just one of the three pointers set. They point into live components, so
// items are built and used within a single DrawWorld.
struct RenderSystem::WorldItem {
    int order = 0;
    uint64_t serial = 0;
    const SpriteRenderer* sprite = nullptr;
    const LineRenderer* line = nullptr;
    const TextMesh* text = nullptr;
};

std::unique_ptr<RenderSystem> RenderSystem::CreateWindowed(Runtime& rt,
                                                           const WindowOptions& options,
                                                           std::string* error,
                                                           const RenderAssets& assets) {
    auto renderer = Renderer::CreateWindowed(options, error, assets);
    if (!renderer) return nullptr;
    if (!options.rasterCacheDir.empty()) {
        // The warning callback holds the runtime by reference, so the runtime has to outlive the
        // renderer that owns this cache.
        renderer->sprites().UseDiskCache(std::make_unique<RasterCache>(
            options.rasterCacheDir, SpriteCache::RasteriserVersion(),
            [&rt](const std::string& problem) { rt.log().Error(problem); }));
        renderer->texts().UseDiskCache(std::make_unique<RasterCache>(
            options.rasterCacheDir, renderer->texts().RendererVersion(),
            [&rt](const std::string& problem) { rt.log().Error(problem); }));
    }
    if (!options.launchPicture.empty()) renderer->ShowLaunchPicture(options.launchPicture);
    return std::make_unique<RenderSystem>(rt, std::move(renderer));
}

std::unique_ptr<RenderSystem> RenderSystem::CreateOffscreen(Runtime& rt, int width, int height,
                                                            std::string* error,
                                                            const RenderAssets& assets) {
    auto renderer = Renderer::CreateOffscreen(width, height, error, assets);
    if (!renderer) return nullptr;
    return std::make_unique<RenderSystem>(rt, std::move(renderer));
}

RenderSystem::RenderSystem(Runtime& rt, std::unique_ptr<Renderer> renderer)
    : rt_(rt), renderer_(std::move(renderer)) {
    // Gives Screen its size and insets before the first frame, for code that lays itself out
    // earlier.
    SyncScreen();
}

void RenderSystem::SyncScreen() {
    const Vec2 s = renderer_->ScreenSize();
    Screen::SetSize(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    // The device's insets may fall partly on the backdrop beside the game area, so the
    // screen's safe area is what is left of them inside it.
    const PixelRect safe = renderer_->SafeArea();
    // Screen wants four margins, the renderer gives a rectangle: on 800x600, a safe area of {10,
    // 20, 780, 560} leaves 10 on the right and 20 at the bottom.
    Screen::SetSafeAreaInsets(safe.x, safe.y, s.x - safe.x - safe.w, s.y - safe.y - safe.h);
}

void RenderSystem::SetSafeAreaInsets(const Insets& insets) {
    renderer_->SetSafeAreaInsets(insets);
    SyncScreen();
}

void RenderSystem::AfterInput() {
    SyncScreen();
}

void RenderSystem::EndFrame() {
    if (!drawEachFrame) return;
    // Nothing is presented offscreen, so there is no picture on show to compare with and each
    // frame is drawn.
    if (renderer_->IsOffscreen()) {
        Render();
        return;
    }
    // A window keeps showing its last frame: one that would look the same is not drawn,
    // so a level waiting for the line costs next to nothing.
    renderer_->BeginSigning();
    DrawScene();
    const uint64_t signature = renderer_->EndSigning();
    if (shown_ && !pictureLost_ && signature == shownSignature_) {
        // Lets the render hook know that this frame has been dealt with although nothing was
        // drawn.
        unchangedFrame_ = rt_.clock().frameCount;
        return;
    }
    Render();
    renderer_->Present();
    // Has to follow Render, which clears the flag.
    shown_ = true;
    pictureLost_ = false;
    shownSignature_ = signature;
}

SpriteId RenderSystem::Sprite(const std::string& path) {
    std::string error;
    const SpriteId id = renderer_->sprites().Load(path, &error);
    // insert reports whether the id is new, so a broken picture is logged once and not on each
    // frame that asks for it. The id is returned either way.
    if (!renderer_->sprites().IsValid(id) && reported_.insert(id).second) {
        rt_.log().Error(error.empty() ? renderer_->sprites().Error(id) : error);
    }
    return id;
}

Vec2 RenderSystem::WorldToScreen(Vec2 world) const {
    const Camera* cam = Camera::main();
    // Without a main camera the world point comes back unchanged.
    return cam ? cam->WorldToScreenPoint(Vec3(world)).xy() : world;
}

void RenderSystem::Render() {
    DrawScene();
    drawnFrame_ = rt_.clock().frameCount;
    // What was just drawn is not in the window until EndFrame presents it. If Render was called
    // for a screenshot, the cleared flag also makes the next EndFrame draw and present, whatever
    // its signature.
    shown_ = false;
}

void RenderSystem::DrawScene() {
    // The camera and backdrop are set before BeginFrame, and later drawing covers earlier: the
    // world lies under the canvases, and the toasts on top.
    SyncScreen();
    const Camera* cam = Camera::main();
    renderer_->SetCamera(cam ? cam->ToCamera2D() : Camera2D{});
    renderer_->SetBackdrop(cam && !cam->backdrop.empty() ? Sprite(cam->backdrop) : kNoSprite);
    renderer_->BeginFrame(cam ? cam->backgroundColor : Color::Black());
    DrawWorld();
    for (const UiCanvasView& view : UiTree::Collect(rt_, true))
        DrawCanvas(view);
    if (const auto* toasts = rt_.GetSystem<ToastOverlay>()) toasts->Draw(*renderer_);
    renderer_->EndFrame();
}

void RenderSystem::DrawWorld() {
    std::vector<WorldItem> items;
    // Masks are gathered by group while the items are collected, and drawing starts only after
    // that, so a mask works wherever its object stands in the list.
    std::map<int, std::vector<MaskShape>> masks;
    for (GameObject* go : rt_.Objects()) {
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (c->destroyed() || !c->enabled()) continue;
            if (const auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
                if (!s->sprite.empty()) items.push_back({s->sortingOrder, s->drawSerial(), s});
            } else if (const auto* l = dynamic_cast<const LineRenderer*>(c.get())) {
                if (l->positionCount() > 0) {
                    items.push_back({l->sortingOrder, l->drawSerial(), nullptr, l});
                }
            } else if (const auto* t = dynamic_cast<const TextMesh*>(c.get())) {
                if (!t->text.empty()) {
                    items.push_back({t->sortingOrder, t->drawSerial(), nullptr, nullptr, t});
                }
            } else if (const auto* m = dynamic_cast<const SpriteMask*>(c.get())) {
                if (m->sprite.empty()) continue;
                const WorldQuad q = m->worldQuad();
                // Masks skip the sorted list: they are not drawn themselves, they only shape
                // sprites of the same group.
                masks[m->maskGroup].push_back(
                    {Sprite(m->sprite), q.position, q.size, q.pivot, q.rotation});
            }
        }
    }
    // std::sort does not keep equal elements in order, so the creation serial settles ties;
    // without it, overlapping visuals of one order could swap places between frames.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    });

    const float ppu = renderer_->PixelsPerUnit();
    for (const WorldItem& item : items) {
        if (const SpriteRenderer* s = item.sprite) {
            const WorldQuad q = s->worldQuad();
            SpriteDraw d;
            d.sprite = Sprite(s->sprite);
            d.position = q.position;
            d.size = q.size;
            d.pivot = q.pivot;
            d.rotation = q.rotation;
            d.flipX = s->flipX;
            d.flipY = s->flipY;
            d.tint = s->color;
            d.mask = ToMaskMode(s->maskInteraction);
            if (d.mask != MaskMode::None) {
                // If the group has no masks, the mode stays set and the list stays empty, so the
                // renderer still learns that the sprite is masked.
                if (auto it = masks.find(s->maskGroup); it != masks.end()) d.masks = it->second;
            }
            renderer_->DrawSprite(d);
        } else if (const LineRenderer* l = item.line) {
            const std::vector<Vec2> points = l->WorldPoints();
            renderer_->DrawLineStrip(points, l->startWidth, l->endWidth, l->startColor,
                                     l->endColor);
        } else if (const TextMesh* t = item.text) {
            const Transform& tr = t->transform();
            TextStyle style;
            // Makes fontSize the height of a capital in world units. With fontSize 0.5, scale 2
            // and 78 pixels per unit, the style's size is 100 pixels and its capitals are 78
            // pixels, one unit, tall. fabs keeps a mirrored object's text at a positive size.
            style.size = t->fontSize * std::fabs(tr.lossyScale().y) * ppu / kCapHeight;
            style.bold = t->bold;
            style.color = t->color;
            style.align = ToAlign(t->align);
            style.valign = TextAlignV::Middle;
            // Text below one pixel could not be read and is left out.
            if (style.size >= 1.0f) {
                renderer_->DrawText(t->text, renderer_->WorldToScreen(tr.position().xy()), style);
            }
        }
    }
}

ImageDraw RenderSystem::UiImage(const UiNode& node, const Image& img, const PixelRect& px) {
    ImageDraw d;
    d.rect = px;
    d.tint = img.color;
    d.rotation = node.rotation;
    d.flipX = node.flipX;
    d.flipY = node.flipY;
    // Has to stay a reference: the address comparison below tells whether img.sprite itself or
    // another of the image's strings was chosen. A copy would make every picture count as an own
    // disabled one.
    const std::string& sprite = UiTree::ShownSprite(img);
    if (!sprite.empty()) {
        d.sprite = Sprite(sprite);
        // A button's own disabled picture is the disabled look; others are darkened.
        const bool ownDisabledPicture = &sprite != &img.sprite;
        if (node.disabledLook && !ownDisabledPicture)
            d.tint = Multiply(d.tint, kDisabledSpriteTint);
        if (img.preserveAspect) {
            const float aspect = renderer_->sprites().Info(d.sprite).Aspect();
            // Fits the picture into the box and centres it: aspect 1.5 in a 200x100 box gives
            // 150x100, moved 25 to the right. An aspect of 0 gives width 0, and the test on the
            // next line avoids dividing by it.
            const float w = std::min(px.w, px.h * aspect);
            const float h = aspect > 0 ? w / aspect : px.h;
            d.rect = {px.x + (px.w - w) * 0.5f, px.y + (px.h - h) * 0.5f, w, h};
        }
    } else if (node.disabledLook) {
        // Moves the colour 85% of the way to the disabled grey. The target carries the tint's own
        // alpha, so transparency stays the same.
        d.tint = Color::Lerp(d.tint, {kDisabledFill.r, kDisabledFill.g, kDisabledFill.b, d.tint.a},
                             0.85f);
    }
    d.fillAmount = img.fillAmount();
    switch (img.fillMethod) {
        case FillMethod::None:
            d.fill = ImageFill::Full;
            break;
        case FillMethod::Horizontal:
            d.fill = ImageFill::Horizontal;
            d.fillFromEnd = img.fillOrigin;
            break;
        case FillMethod::Vertical:
            d.fill = ImageFill::Vertical;
            d.fillFromEnd = img.fillOrigin;
            break;
        case FillMethod::Radial360:
            d.fill = ImageFill::Radial360;
            // fillOrigin picks the starting side here as well: half a turn on when it is set.
            d.radialStart = img.fillOrigin ? 180.0f : 0.0f;
            d.clockwise = img.fillClockwise;
            break;
    }
    return d;
}

void RenderSystem::DrawCanvas(const UiCanvasView& view) {
    const float s = view.scale;
    const float screenH = renderer_->ScreenSize().y;
    auto toPixels = [&](const UiRect& r) {
        // Canvas y points up and pixel y down, so the rectangle's top edge becomes its y. With
        // scale 2 on a screen 600 high, y 10 and height 40 give a top at 600 - 100 = 500 and a
        // height of 80.
        return PixelRect{r.x * s, screenH - (r.y + r.height) * s, r.width * s, r.height * s};
    };
    std::vector<ImageMask> masks;
    for (const UiNode& node : view.nodes) {
        // The upright box; the renderer turns it about its centre.
        const PixelRect px = toPixels(node.box);
        // Written as negations so that a NaN size is skipped along with zero and negative ones.
        if (!(px.w > 0) || !(px.h > 0)) continue;
        for (const auto& c : node.object->components()) {
            if (c->destroyed() || !c->enabled()) continue;
            if (const auto* img = dynamic_cast<const Image*>(c.get())) {
                ImageDraw d = UiImage(node, *img, px);
                // Images with no opacity left are dropped before any mask is looked up.
                if (!(d.tint.a > 0)) continue;
                if (img->maskMode != ImageMaskMode::None) {
                    d.mask = img->maskMode == ImageMaskMode::VisibleInside
                                 ? MaskMode::VisibleInside
                                 : MaskMode::VisibleOutside;
                    masks.clear();
                    const Image* m = img->mask.get();
                    // A mask that is unset, disabled or not part of this canvas view gives -1. The
                    // image then keeps its mask mode with an empty list.
                    const int at = m && m->enabled() ? UiTree::NodeOf(view, m->gameObject()) : -1;
                    if (at >= 0) {
                        const UiNode& mn = view.nodes[size_t(at)];
                        // Goes through UiImage so the mask gets the rectangle it would be drawn
                        // with, shrunk to its aspect if it asks for that, and not just its node's
                        // box.
                        const ImageDraw md = UiImage(mn, *m, toPixels(mn.box));
                        if (md.rect.w > 0 && md.rect.h > 0) {
                            masks.push_back({md.sprite, md.rect, md.rotation, md.flipX, md.flipY});
                        }
                    }
                    d.masks = masks;
                }
                // Rounded corners are for plain colour fills only. Images with a sprite, a radial
                // fill or a mask go to DrawImage, which gets no corner radius here.
                if (d.sprite == kNoSprite && img->cornerRadius > 0 &&
                    d.fill != ImageFill::Radial360 && d.mask == MaskMode::None) {
                    // A rounded bar keeps its round ends while it fills.
                    PixelRect part = FilledPart(d);
                    // DrawRoundedRect takes no flip, so the filled part is mirrored within the
                    // box: in a box at 100, 200 wide, a part from 100 to 150 moves to 250. The
                    // rotation below turns about the whole box's centre, so a partly filled bar
                    // stays in line with its full shape.
                    if (d.flipX) part.x = 2.0f * px.x + px.w - part.x - part.w;
                    if (d.flipY) part.y = 2.0f * px.y + px.h - part.y - part.h;
                    renderer_->DrawRoundedRect(part, img->cornerRadius * s, d.tint, d.rotation,
                                               px.Center());
                } else {
                    renderer_->DrawImage(d);
                }
            } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                if (text->text.empty()) continue;
                // Texts shrink with their element (a pressed button squashes its label)
                // and turn with it; mirroring leaves them readable.
                TextStyle style;
                // Canvas scale and the node's vertical scale both count, so a label shrinks with
                // its button.
                style.size = text->fontSize * s * node.scale.y;
                style.bold = text->bold;
                style.color = text->color;
                if (node.disabledLook) style.color.a *= 0.7f;
                style.valign = TextAlignV::Middle;
                style.wrapWidth = px.w;
                style.rotation = node.rotation;
                style.rotationCentre = px.Center();
                // The anchor starts at the centre and moves to the box's left or right edge for
                // those alignments; vertically it stays in the middle, as valign expects.
                Vec2 anchor{px.x + px.w * 0.5f, px.y + px.h * 0.5f};
                if (text->alignment == TextAnchor::Left) {
                    style.align = TextAlignH::Left;
                    anchor.x = px.x;
                } else if (text->alignment == TextAnchor::Right) {
                    style.align = TextAlignH::Right;
                    anchor.x = px.x + px.w;
                }
                if (style.size < 1.0f) continue;
                if (text->outlineColor.a > 0) {
                    style.outlineColor = text->outlineColor;
                    // The outline takes on the text's alpha, including the 0.7 of a disabled
                    // element, so the two fade together.
                    style.outlineColor.a *= style.color.a;
                    // 6% of the text size in whole pixels, at least one: size 40 gives 2.4, so 2,
                    // and size 10 gives 0.6, so 1.
                    style.outlineWidth = std::max(1.0f, std::round(style.size * 0.06f));
                }
                renderer_->DrawText(text->text, anchor, style);
            }
        }
    }
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) {
    // Draws again if this frame has not been drawn, or if it has been presented: SDL treats the
    // back buffer as invalid after a present, so its pixels cannot be read any more. CaptureFrame
    // relies on the same test.
    if (drawnFrame_ != rt_.clock().frameCount || shown_) Render();
    return renderer_->SaveScreenshot(path, error);
}

FrameImage RenderSystem::CaptureFrame() {
    if (drawnFrame_ != rt_.clock().frameCount || shown_) Render();
    return renderer_->CaptureFrame();
}

void RenderSystem::OnWindowResized(int width, int height) {
    // The run loop reads the window's events itself; hand the renderer the one it needs
    // to re-read its output and letterbox.
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_->sdl())) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.data1 = width;
        e.window.data2 = height;
        renderer_->HandleEvent(e);
    }
    SyncScreen();
}

// The hooks capture this object, so they must not be called once it is gone.
void RenderSystem::ConnectHooks(AppHooks& hooks) {
    hooks.worldToScreen = [this](Vec2 world) { return WorldToScreen(world); };
    hooks.render = [this] {
        const int64_t frame = rt_.clock().frameCount;
        // Draws only if EndFrame has neither drawn this frame nor found it unchanged, so a frame
        // is not drawn twice and an idle window stays idle.
        if (drawnFrame_ != frame && unchangedFrame_ != frame) Render();
    };
    hooks.saveScreenshot = [this](const std::string& path, std::string& error) {
        return SaveScreenshot(path, &error);
    };
    hooks.screenSize = [this] { return renderer_->ScreenSize(); };
    // These hooks need a window. Offscreen they are not assigned, so a caller has to check them
    // before use.
    if (!renderer_->IsOffscreen()) {
        hooks.windowToScreen = [this](Vec2 p) { return renderer_->WindowToScreen(p); };
        hooks.toggleFullscreen = [this] {
            renderer_->ToggleFullscreen();
            SyncScreen();
        };
        hooks.windowResized = [this](int w, int h) { OnWindowResized(w, h); };
        // The window system may have discarded the window's contents, so the next EndFrame draws
        // even if the signature is the same.
        hooks.windowExposed = [this] { pictureLost_ = true; };
    }
}

}  // namespace qb
