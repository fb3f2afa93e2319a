/*
 * Owns SDL's window or offscreen surface, its renderer and the sprite, text and mask caches, and
 * turns drawing calls into SDL copies, fills and triangle meshes. A frame runs from BeginFrame
 * through the drawing calls to EndFrame, then Present. The same calls may first be made between
 * BeginSigning and EndSigning: they draw nothing then and feed a running fingerprint. The next
 * BeginFrame compares those fingerprints with the previous signed frame's and keeps the unchanged
 * leading calls in a layer texture, so later frames can copy it. That works only while the signed
 * and the drawn pass make the same outermost calls in the same order. Cached textures are shared
 * between draws, so tint and blend mode are set or restored around their use.
 */
#include "platform/render/Renderer.h"

#include "platform/core/SdlLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "platform/render/FrameSignature.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/RendererChoice.h"
#include "platform/render/SoftwareTurn.h"
#include "platform/render/VideoStart.h"

namespace qb {

namespace {

constexpr float kMinPixels = 0.25f;  // sprites smaller than this are not drawn
// Larger scaled copies (backgrounds) are left to SDL rather than kept stretched.
constexpr int kMaxStretchPixels = 256 * 256;

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void SetDrawColour(SDL_Renderer* r, Color c) {
    const Rgba8 b = ToRgba8(c);
    SDL_SetRenderDrawColor(r, b.r, b.g, b.b, b.a);
}

// The modulation stays on the texture until it is set again, and cached textures are shared, so
// callers tint right before the copy, with white when no tint is wanted.
void Tint(SDL_Texture* t, Color c) {
    const Rgba8 b = ToRgba8(c);
    SDL_SetTextureColorMod(t, b.r, b.g, b.b);
    SDL_SetTextureAlphaMod(t, b.a);
}

// Whole-pixel edges: the software renderer truncates float rectangles, which would drop
// the last column of a sprite whose size comes out a hair under a whole number.
SDL_FRect Snap(const SDL_FRect& r) {
    // Rounds the two edges rather than the size, so rectangles that share an edge still meet. For
    // x = 10.4 and w = 5.2 the left edge is 10, the right edge 15.6 becomes 16, and the width
    // comes out as 6.
    const float x0 = std::round(r.x);
    const float y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

// Clamping alone does not settle NaN, so an amount that is not finite counts as empty.
float ClampFill(float amount) {
    return std::isfinite(amount) ? Clamp01(amount) : 0.0f;
}

// An "accelerated" GL renderer whose driver draws on the CPU (the GL context is current
// right after SDL creates the renderer).
bool RasterisesOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    // The prefix covers SDL's "opengl" as well as its "opengles" names. Other backends are left
    // out because there may be no GL context to ask.
    if (std::string_view(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // The function is looked up through SDL, so the program needs no link to a GL library; a
    // failed lookup or a null name counts as not software.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name != nullptr && IsSoftwareGl(reinterpret_cast<const char*>(name));
}

// The window's first place: the saved one when it lies on a display, else centred; the
// size shrunk to the display's usable area when asked, and never under the minimum.
WindowPlacement FitPlacement(const WindowOptions& o) {
    // Starts out centred at the requested size, with at least 1 x 1 so the divisions below are
    // defined. The position changes only when a display holds the window's centre.
    WindowPlacement p{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(o.width, 1),
                      std::max(o.height, 1), o.fullscreen};
    SDL_Rect usable{};
    int display = 0;
    if (o.hasPosition) {
        // Testing the centre accepts a window that hangs partly over an edge, and turns down a
        // saved place on a display that is no longer connected. The display found here is also the
        // one whose usable area limits the size; otherwise it is display 0.
        const SDL_Point centre{o.x + p.width / 2, o.y + p.height / 2};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) {
                p.x = o.x;
                p.y = o.y;
                display = i;
                break;
            }
        }
    }
    if (o.fitDisplay && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.h > 0 &&
        usable.w > 0) {
        // One factor for both sides keeps the shape, and the 1.0 keeps it from enlarging. A 720 x
        // 1280 window on a usable area of 1920 x 1040 gets 0.92 * 1040 / 1280 = 0.7475, so it
        // opens at 538 x 957.
        const float shrink = std::min({1.0f, 0.92f * static_cast<float>(usable.h) / p.height,
                                       0.92f * static_cast<float>(usable.w) / p.width});
        p.width = static_cast<int>(std::lround(p.width * shrink));
        p.height = static_cast<int>(std::lround(p.height * shrink));
    }
    // Applied after the shrink, so on a very small display the minimum wins over fitting.
    p.width = std::max(p.width, kMinWindowWidth);
    p.height = std::max(p.height, kMinWindowHeight);
    return p;
}

void Sign(FrameSignature& sig, const MaskShape& m) {
    sig.Add(m.sprite);
    sig.Add(m.position);
    sig.Add(m.size);
    sig.Add(m.pivot);
    sig.Add(m.rotation);
}

void Sign(FrameSignature& sig, const ImageMask& m) {
    sig.Add(m.sprite);
    sig.Add(m.rect);
    sig.Add(m.rotation);
    sig.Add(m.flipX);
    sig.Add(m.flipY);
}

template <typename T>
void Sign(FrameSignature& sig, std::span<const T> items) {
    // The count goes in first, so lists of different lengths stay apart even when the fields after
    // them happen to continue with equal values.
    sig.Add(items.size());
    for (const T& item : items)
        Sign(sig, item);
}

void Sign(FrameSignature& sig, const SpriteDraw& d) {
    // Each kind of drawing call starts with a number of its own, 1 to 7 across this code. Without
    // it two different kinds whose fields match could sign alike. A field that changes the picture
    // has to be added here too, or a changed sprite may be taken for an unchanged one.
    sig.Add(1);
    sig.Add(d.sprite);
    sig.Add(d.position);
    sig.Add(d.size);
    sig.Add(d.pivot);
    sig.Add(d.rotation);
    sig.Add(d.flipX);
    sig.Add(d.flipY);
    sig.Add(d.tint);
    sig.Add(d.mask);
    Sign(sig, d.masks);
}

void Sign(FrameSignature& sig, const ImageDraw& d) {
    sig.Add(2);
    sig.Add(d.sprite);
    sig.Add(d.rect);
    sig.Add(d.tint);
    sig.Add(d.rotation);
    sig.Add(d.flipX);
    sig.Add(d.flipY);
    // The fill fields are signed even for a full image that ignores them. At worst that redraws a
    // picture that did not change.
    sig.Add(d.fill);
    sig.Add(d.fillAmount);
    sig.Add(d.fillFromEnd);
    sig.Add(d.radialStart);
    sig.Add(d.clockwise);
    sig.Add(d.mask);
    Sign(sig, d.masks);
}

void Sign(FrameSignature& sig, std::string_view text, Vec2 anchor, const TextStyle& s) {
    sig.Add(3);
    sig.Add(text);
    sig.Add(anchor);
    sig.Add(s.size);
    sig.Add(s.bold);
    sig.Add(s.color);
    sig.Add(s.align);
    sig.Add(s.valign);
    sig.Add(s.wrapWidth);
    sig.Add(s.outlineColor);
    sig.Add(s.outlineWidth);
    sig.Add(s.rotation);
    // Signed apart from the value, so an unset centre, which means the anchor, differs from a
    // centre set to (0, 0).
    sig.Add(s.rotationCentre.has_value());
    sig.Add(s.rotationCentre.value_or(Vec2{}));
}

}  // namespace

bool IsFullscreenKey(const SDL_Event& event) {
    // Key repeats are ignored, or holding the key down would flip between window and fullscreen.
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    return key == SDLK_F11 ||
           ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT));
}

// Where a sprite lands on screen: the SDL destination, the rotation centre inside it and
// SDL's clockwise angle.
struct Renderer::Quad {
    SDL_FRect dst{};
    // Measured from dst's top-left corner, as SDL expects it, so it must be adjusted whenever dst
    // moves without the anchor.
    SDL_FPoint centre{};
    double angle = 0.0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    PixelRect bounds;  // axis-aligned bounds of the rotated quad
};

Renderer::Renderer(const RenderAssets& assets)
    : sprites_(assets.spritesDir), texts_(assets.regularFont, assets.boldFont) {}

Renderer::~Renderer() {
    // Textures die with their renderer, so the caches let go of them first.
    sprites_.AttachRenderer(nullptr);
    texts_.AttachRenderer(nullptr);
    masks_.AttachRenderer(nullptr);
    DropLayer();
    DropScratch();
    // The renderer goes before the surface or window it draws into, and the video subsystem goes
    // last.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const WindowOptions& options, std::string* error,
                                                   const RenderAssets& assets) {
    // The object owns whatever has been created so far, so each early return below runs the
    // destructor, which releases just those parts.
    std::unique_ptr<Renderer> r(new Renderer(assets));
    if (StartVideo() != 0) {
        if (error) *error = std::string("could not start video: ") + SDL_GetError();
        return nullptr;
    }
    // Set as soon as video has started, so a later failure still shuts it down, while a failed
    // start is not matched with a quit.
    r->videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const WindowPlacement place = FitPlacement(options);
    r->window_ =
        SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (r->window_ == nullptr) {
        if (error) *error = std::string("could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(r->window_, kMinWindowWidth, kMinWindowHeight);
    // windowed_ is the place to report while fullscreen. A window that starts in fullscreen has no
    // windowed place to ask SDL for, so the planned one stays; otherwise the next line takes what
    // SDL really gave.
    r->windowed_ = place;
    if (!options.fullscreen) r->windowed_ = r->Placement();
    RendererChoice choice = ChooseRenderer(SDL_getenv(kRendererVariable), HasGraphicsDevice());
    if (!choice.note.empty()) SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "%s", choice.note.c_str());
    // Comes after the environment variable has been read, so the option wins over it.
    if (options.forceSoftware) choice = {RendererKind::Software, true, {}};
    if (choice.kind == RendererKind::Accelerated) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, rflags);
        // A GL driver that draws on the CPU is given up for SDL's own software renderer, unless
        // the choice was forced. The pointer is cleared so that the fallback below runs.
        if (r->renderer_ != nullptr && !choice.forced && RasterisesOnCpu(r->renderer_)) {
            SDL_DestroyRenderer(r->renderer_);
            r->renderer_ = nullptr;
        }
    }
    // Reached for a software choice, for a GL renderer just given up, and when creating the
    // accelerated one failed.
    if (r->renderer_ == nullptr) {
        // Without this SDL shows software frames through a GL texture, loading the GL
        // driver the software renderer was chosen to avoid.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (r->renderer_ == nullptr) {
        if (error) *error = std::string("could not create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (!r->Init(error)) return nullptr;
    // The icon is set once the first frame is out, from the raster cache when it has it.
    if (!options.icon.empty()) r->icon_ = r->sprites_.Load(options.icon);
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height, std::string* error,
                                                    const RenderAssets& assets) {
    std::unique_ptr<Renderer> r(new Renderer(assets));
    // Makes the surface and its renderer without attaching the caches, since there was no renderer
    // before. Init then attaches them, and it needs that renderer to exist.
    if (!r->Resize(width, height, error)) return nullptr;
    if (!r->Init(error)) return nullptr;
    return r;
}

bool Renderer::Init(std::string* error) {
    // Fonts come first because a failure here ends the start. The output size comes last, since it
    // may clear textures in the sprite cache.
    if (!texts_.Open(error)) return false;
    AttachCaches();
    UpdateOutputSize();
    return true;
}

void Renderer::AttachCaches() {
    // Remembered because the software path differs in three places: sprite copies go through
    // CopySoftware, mesh vertices get a half-pixel bias, and the layer takes the window's pixel
    // format.
    software_ = BackendName() == "software";
    sprites_.AttachRenderer(renderer_);
    texts_.AttachRenderer(renderer_);
    masks_.AttachRenderer(renderer_);
}

// Re-reads the output size and derives the game area from it. It has to run after anything that
// changes the window, since drawing, culling and pointer conversion all work from these values.
void Renderer::UpdateOutputSize() {
    int w = 0, h = 0;
    if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PixelRect before = viewport_;
    outputW_ = w;
    outputH_ = h;
    viewport_ = GameAreaRect(w, h);
    // Compares the size and not the position. Going from 2000 x 1000 to 2200 x 1000 keeps a 750 x
    // 1000 game area and only moves it from x = 625 to 725, so the sprite textures still fit and
    // no callback is made.
    if (before.Size() != viewport_.Size()) {
        // A new size means new raster sizes everywhere; keep no stale textures around.
        sprites_.ClearTextures();
        // Called last, when the new values are in place. The test on the old width keeps the first
        // measurement, made during creation, from being reported as a resize.
        if (onResize_ && before.w > 0) onResize_(viewport_.Size());
    }
}

bool Renderer::Resize(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error)
            *error = "size must be positive, got " + std::to_string(width) + "x" +
                     std::to_string(height);
        return false;
    }
    if (window_ != nullptr) {
        // The window keeps its renderer; only its size and the values derived from it change.
        SDL_SetWindowSize(window_, width, height);
        UpdateOutputSize();
        return true;
    }
    // A software renderer draws into one surface for life, so a new size needs both anew.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        if (error) *error = std::string("could not create a surface: ") + SDL_GetError();
        return false;
    }
    // The new surface and renderer are complete before the old pair is touched, so a failure
    // returns with the old frame still usable.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        if (error) *error = std::string("could not create a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    // False on the first call, made by CreateOffscreen, where Init attaches the caches afterwards.
    // On a later resize they are attached again below.
    const bool attached = renderer_ != nullptr;
    // The caches, the layer and the scratch textures belong to the old renderer, so they are let
    // go before it is destroyed, and the renderer before its surface.
    sprites_.AttachRenderer(nullptr);
    texts_.AttachRenderer(nullptr);
    masks_.AttachRenderer(nullptr);
    DropLayer();
    DropScratch();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    renderer_ = renderer;
    surface_ = surface;
    if (attached) {
        AttachCaches();
        UpdateOutputSize();
    }
    return true;
}

WindowPlacement Renderer::Placement() const {
    if (window_ == nullptr) return {};
    if (IsFullscreen()) {
        // In fullscreen SDL would report the screen's size, so the remembered windowed place is
        // returned with the flag set. That lets a caller save it and restore both.
        WindowPlacement p = windowed_;
        p.fullscreen = true;
        return p;
    }
    WindowPlacement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

void Renderer::ToggleFullscreen() {
    if (window_ == nullptr) return;
    // Taken before the switch, because once the window is fullscreen its windowed place can no
    // longer be read from it.
    if (!IsFullscreen()) windowed_ = Placement();
    SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateOutputSize();
}

bool Renderer::IsFullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) &
                                  (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

std::string Renderer::BackendName() const {
    SDL_RendererInfo info{};
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0) return "";
    // SDL's own name for the backend; AttachCaches compares it with "software". Without a renderer
    // the name is empty, which matches no backend.
    return info.name;
}

// Returns true when the event was dealt with here: lost textures, a new window size or the
// fullscreen key. Offscreen, only lost textures are handled.
bool Renderer::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        // The graphics driver lost what textures held (a phone app sent to the background,
        // a GPU reset): drop them all, so everything is drawn afresh from the SVGs.
        sprites_.ClearTextures();
        texts_.Clear();
        masks_.AttachRenderer(renderer_);
        DropLayer();
        DropScratch();
        return true;
    }
    if (window_ == nullptr) return false;
    // Events that carry another window's id fall through, so they do not disturb this output.
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED) {
            UpdateOutputSize();
            return true;
        }
        return false;
    }
    if (event.type == SDL_KEYDOWN && IsFullscreenKey(event)) {
        ToggleFullscreen();
        return true;
    }
    return false;
}

// Turns window points into pixels of the game area, with (0, 0) at its top-left. In an 800 x 800
// window on a 1600 x 1600 output the game area is 1200 wide at x = 200, so the point (300, 100)
// becomes (600 - 200, 200) = (400, 200). Points over a left or top bar come out negative.
Vec2 Renderer::WindowToScreen(Vec2 p) const {
    Vec2 scale{1, 1};
    if (window_ != nullptr) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // On high-density displays the window is measured in points, the output in pixels.
        if (ww > 0 && wh > 0) {
            scale = {static_cast<float>(outputW_) / static_cast<float>(ww),
                     static_cast<float>(outputH_) / static_cast<float>(wh)};
        }
    }
    return {p.x * scale.x - viewport_.x, p.y * scale.y - viewport_.y};
}

PixelRect Renderer::SafeArea() const {
    // Insets count from the output's edges, and a bar may already cover them. With the game area
    // at x = 200, a left inset of 80 gives a safe left of 0, while one of 250 gives 50. The result
    // is relative to the game area, and its size stops at zero when the insets overlap.
    const float left = std::max(viewport_.x, insets_.left);
    const float top = std::max(viewport_.y, insets_.top);
    const float right =
        std::min(viewport_.x + viewport_.w, static_cast<float>(outputW_) - insets_.right);
    const float bottom =
        std::min(viewport_.y + viewport_.h, static_cast<float>(outputH_) - insets_.bottom);
    return {left - viewport_.x, top - viewport_.y, std::max(right - left, 0.0f),
            std::max(bottom - top, 0.0f)};
}

// --- the frame ------------------------------------------------------------------------

void Renderer::BeginFrame(Color clear) {
    // In a signing pass the frame's setup goes into the fingerprint and nothing is drawn. The
    // first call's fingerprint therefore already covers size, clear colour and camera, so a change
    // in one of them makes every later fingerprint differ.
    if (signing_) {
        // The frame's size and the camera move every pixel drawn in world space.
        signing_->Add(OutputSize());
        signing_->Add(viewport_);
        signing_->Add(clear);
        signing_->Add(PixelsPerUnit());
        signing_->Add(WorldToScreen({0, 0}));
        return;
    }
    stats_ = {};
    presented_ = false;
    // The counters start afresh before PlanLayer runs, since it may set skipCalls_ or layerEnd_
    // for this frame.
    drawnCalls_ = 0;
    skipCalls_ = 0;
    layerEnd_ = kNoLayer;
    // Set by EndSigning, so only the first frame drawn after a signing pass may use the layer. A
    // further frame drawn without signing has no fingerprints of its own and is drawn in full.
    if (planned_) {
        planned_ = false;
        if (PlanLayer(clear)) return;
    }
    ClearFrame(clear);
}

// Paints the bars, if there are any, and then confines drawing to the game area, so that later
// coordinates start at its corner. Callers that copy the layer next pass false for fillGameArea,
// as the copy covers that area anyway.
void Renderer::ClearFrame(Color clear, bool fillGameArea) {
    const SDL_Rect vp{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                      static_cast<int>(viewport_.w), static_cast<int>(viewport_.h)};
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool bars = vp.w != outputW_ || vp.h != outputH_;
    // Blending is off so the clear colour replaces what was there even when it is not opaque. It
    // is turned on again at the end for the drawing calls.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        DrawBackdrop();
    }
    SDL_RenderSetViewport(renderer_, &vp);
    // Clip as well: the viewport alone does not stop geometry at its edges everywhere.
    const SDL_Rect clip{0, 0, vp.w, vp.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (fillGameArea) {
        SetDrawColour(renderer_, clear);
        // SDL_RenderClear ignores viewport and clip and would wipe the backdrop just drawn in the
        // bars, so with bars the area is filled as a rectangle.
        if (bars) {
            SDL_RenderFillRect(renderer_, nullptr);
        } else {
            SDL_RenderClear(renderer_);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Renderer::DrawBackdrop() {
    if (backdrop_ == kNoSprite || !sprites_.IsValid(backdrop_)) return;
    // Cover the whole output keeping the picture's shape, centred, then shade it a little
    // so the game area still reads as the place to play.
    const SvgInfo info = sprites_.Info(backdrop_);
    const Vec2 natural{info.width, info.height};
    if (!(natural.x > 0) || !(natural.y > 0)) return;
    // The larger ratio makes the picture cover both sides. A 900 x 1600 picture on a 1600 x 900
    // output scales by 1600 / 900 = 1.78 to about 1600 x 2844, and the centring below cuts the
    // excess off evenly at top and bottom.
    const float scale = std::max(static_cast<float>(outputW_) / natural.x,
                                 static_cast<float>(outputH_) / natural.y);
    const Vec2 size = natural * scale;
    const SpriteCache::TextureRef tex = sprites_.Texture(backdrop_, size.x, size.y);
    if (tex.texture == nullptr) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const SDL_FRect dst{(static_cast<float>(outputW_) - size.x) * 0.5f,
                        (static_cast<float>(outputH_) - size.y) * 0.5f, size.x, size.y};
    Tint(tex.texture, Color::White());
    SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 28);
    SDL_RenderFillRect(renderer_, nullptr);
    // ClearFrame goes on to paint the game area and relies on blending being off there.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

// Stands apart from BeginFrame and EndFrame: it covers the whole output, bars included, and
// presents at once. The picture is a nicety, so each failure returns quietly and leaves the window
// as it was.
void Renderer::ShowLaunchPicture(const std::string& sprite) {
    if (window_ == nullptr || outputW_ <= 0 || outputH_ <= 0) return;
    const SpriteId id = sprites_.Load(sprite);
    if (!sprites_.IsValid(id)) return;
    const SvgInfo info = sprites_.Info(id);
    if (!(info.width > 0) || !(info.height > 0)) return;
    const float scale = std::max(static_cast<float>(outputW_) / info.width,
                                 static_cast<float>(outputH_) / info.height);
    const Vec2 size{info.width * scale, info.height * scale};
    // The same texture the first screen asks for when it shows this picture full-size.
    const SpriteCache::TextureRef tex = sprites_.Texture(id, size.x, size.y);
    if (tex.texture == nullptr) return;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Opaque black lies under the picture, so its transparent parts do not show leftovers of the
    // buffer.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Tint(tex.texture, Color::White());
    const SDL_FRect dst{(static_cast<float>(outputW_) - size.x) * 0.5f,
                        (static_cast<float>(outputH_) - size.y) * 0.5f, size.x, size.y};
    SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

void Renderer::EndFrame() {
    // A signing pass drew nothing, so it must not count as a frame: the caches' frame number and
    // the scratch textures stay as they are.
    if (signing_) return;
    // The layer is normally finished by the first call that changed. When no such call came,
    // because the whole frame went into the layer, it still has to be put on the frame here.
    if (layerEnd_ != kNoLayer) FinishLayer();
    // Runs SDL's queued commands before the scratch textures they use are marked free for the next
    // frame, and before the pixels are read.
    SDL_RenderFlush(renderer_);
    for (Scratch& s : scratch_)
        s.used = false;
    ++frame_;
    sprites_.EndFrame(frame_);
    texts_.EndFrame(frame_);
}

void Renderer::BeginSigning() {
    // Starts a new fingerprint. While it exists, the drawing methods add their arguments to it and
    // return, so the caller makes the frame's usual calls up to EndSigning.
    signing_.emplace();
    signedCalls_.clear();
}

uint64_t Renderer::EndSigning() {
    const uint64_t value = signing_ ? signing_->value() : 0;
    // Ends signing before the next BeginFrame, which would otherwise sign instead of drawing. The
    // collected list in signedCalls_ stays for PlanLayer to use.
    signing_.reset();
    planned_ = true;
    return value;
}

// --- the layer cache --------------------------------------------------------------------

// Calls made from inside another drawing call belong to it: they are neither counted nor
// skipped.
struct Renderer::Call {
    // Counts the nesting depth; the object made at depth 0 is the outermost call. Each public
    // drawing method must create one as its first step, or the signed and drawn call numbers would
    // no longer match.
    explicit Call(Renderer& r) : r_(r), outer_(r.callDepth_++ == 0) {}
    ~Call() {
        --r_.callDepth_;
        // Runs after the method has signed its arguments. The value is cumulative: entry i covers
        // BeginFrame and the calls 0 to i, so equal entries at one position stand for an equal
        // start of the frame.
        if (outer_ && r_.signing_) r_.signedCalls_.push_back(r_.signing_->value());
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    /// Whether the call draws: not when the layer already holds it.
    bool Draws() {
        // An inner call runs only when its outer call draws, so it needs no check of its own.
        if (!outer_) return true;
        // Counts the call, so it must run just once for each outermost call, and before any early
        // return. With layerEnd_ = 40, calls 0 to 39 go into the layer and call 40 puts it on the
        // frame before drawing itself. With skipCalls_ = 40, calls 0 to 39 return false.
        const size_t index = r_.drawnCalls_++;
        if (index == r_.layerEnd_) r_.FinishLayer();
        return index >= r_.skipCalls_;
    }

  private:
    Renderer& r_;
    bool outer_;
};

// Returns true when the frame is set up, either from the kept layer or with a new layer as the
// drawing target. False leaves the clearing to BeginFrame and the frame is drawn without a layer.
bool Renderer::PlanLayer(Color clear) {
    const std::vector<uint64_t>& now = signedCalls_;
    size_t common = 0;
    // Finds how many leading calls are the same as in the previous signed frame. As the values are
    // cumulative, the first difference also rules out everything after it.
    while (common < now.size() && common < previousCalls_.size() &&
           now[common] == previousCalls_[common]) {
        ++common;
    }
    // Replaced only after the comparison, so the next signed frame is measured against this one.
    previousCalls_ = now;
    const int w = static_cast<int>(viewport_.w), h = static_cast<int>(viewport_.h);
    // The cumulative fingerprint at the layer's last call covers the frame's size and
    // camera and every call before it.
    const bool holds = layer_ != nullptr && layerCalls_ > 0 && layerCalls_ <= now.size() &&
                       now[layerCalls_ - 1] == layerHash_ && layerW_ == w && layerH_ == h;
    // The layer is kept while no longer run of calls has settled. With 40 calls in it and 40
    // unchanged, it is copied and they are skipped; with 60 unchanged, it is built anew to hold
    // 60, which pays off in the frames after.
    if (holds && common <= layerCalls_) {
        ClearFrame(clear, false);
        CopyLayer();
        skipCalls_ = layerCalls_;
        return true;
    }
    // A short unchanged run is not worth a layer, and without a texture there can be none; in both
    // cases the frame is drawn the plain way.
    if (common < kMinLayerCalls || !EnsureLayer(w, h)) return false;
    // The calls that stayed as they were go into the layer; the first that changed
    // finishes it and draws straight onto the frame.
    SDL_SetRenderTarget(renderer_, layer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SetDrawColour(renderer_, clear);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    layerClear_ = clear;
    // These values describe what the layer will hold once the unchanged calls have run. The number
    // of common calls is also the index of the first changed one, which is where Draws finishes
    // the layer.
    layerEnd_ = common;
    layerCalls_ = common;
    layerHash_ = now[common - 1];
    return true;
}

bool Renderer::EnsureLayer(int w, int h) {
    if (layer_ != nullptr && layerW_ == w && layerH_ == h) return true;
    // Besides freeing the texture this sets layerCalls_ to 0, so an old fingerprint cannot vouch
    // for a new, empty texture.
    DropLayer();
    if (w <= 0 || h <= 0) return false;
    // SDL's software renderer copies a layer in the window's own format with a plain memory
    // copy; in another format every pixel is converted. The layer is opaque, so a format
    // without alpha loses nothing, and drawing into it blends as drawing into the window does.
    const Uint32 windowFormat =
        software_ && window_ != nullptr ? SDL_GetWindowPixelFormat(window_) : 0;
    if (windowFormat != 0 && windowFormat != SDL_PIXELFORMAT_UNKNOWN) {
        layer_ = SDL_CreateTexture(renderer_, windowFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    // Used when there is no window format to match, and as the second try when a texture in that
    // format could not be made.
    if (layer_ == nullptr) {
        layer_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    if (layer_ == nullptr) return false;
    layerW_ = w;
    layerH_ = h;
    return true;
}

void Renderer::FinishLayer() {
    // Cleared first, so the layer is finished once: EndFrame sees that nothing is left to do. The
    // target must return to the frame before ClearFrame sets its bars and viewport.
    layerEnd_ = kNoLayer;
    SDL_SetRenderTarget(renderer_, nullptr);
    ClearFrame(layerClear_, false);
    CopyLayer();
}

void Renderer::CopyLayer() {
    // The layer already holds the clear colour and the blended calls, so it replaces the pixels.
    // The copy lands at the origin of the current viewport, which is why ClearFrame has to run
    // before it.
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    const SDL_Rect whole{0, 0, layerW_, layerH_};
    SDL_RenderCopy(renderer_, layer_, nullptr, &whole);
}

void Renderer::DropLayer() {
    if (layer_ != nullptr) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerCalls_ = 0;
    layerW_ = layerH_ = 0;
}

void Renderer::Present() {
    if (window_ != nullptr) SDL_RenderPresent(renderer_);
    // Set offscreen too, though nothing is shown there. In a window it makes SaveScreenshot
    // refuse, since the back buffer cannot be relied on after a present.
    presented_ = true;
    if (icon_ != kNoSprite && window_ != nullptr) {
        // A missing icon picture is not worth refusing to start over.
        if (SpriteCache::SurfacePtr pixels = sprites_.RasteriseCached(icon_, 128, 128))
            SDL_SetWindowIcon(window_, pixels.get());
        // Cleared whether or not the icon could be made, so it is tried once and not on each
        // present.
        icon_ = kNoSprite;
    }
}

FrameImage Renderer::CaptureFrame() const {
    FrameImage img;
    if (renderer_ == nullptr || outputW_ <= 0 || outputH_ <= 0) return img;
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer_, &vp);
    // Reading goes by the current viewport, so it is widened to take in the bars, and put back
    // afterwards for any drawing that follows.
    SDL_RenderSetViewport(renderer_, nullptr);
    img.width = outputW_;
    img.height = outputH_;
    img.pixels.resize(static_cast<size_t>(outputW_) * static_cast<size_t>(outputH_));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(),
                             outputW_ * 4) != 0) {
        // Drops the size together with the pixels, so callers can tell a failed read by the empty
        // image.
        img = {};
    }
    SDL_RenderSetViewport(renderer_, &vp);
    return img;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
    if (window_ != nullptr && presented_) {
        if (error) *error = path + ": the frame was already presented; save it before Present";
        return false;
    }
    FrameImage img = CaptureFrame();
    if (img.pixels.empty()) {
        if (error) *error = path + ": could not read the frame: " + SDL_GetError();
        return false;
    }
    // The surface borrows img's pixels without copying them, so img has to outlive it; the surface
    // is freed while img still exists.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.pixels.data(), img.width, img.height,
                                                        32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s != nullptr && ImageLibrary::SavePng(s, path.c_str()) == 0;
    if (!ok && error) *error = path + ": could not write the PNG: " + SDL_GetError();
    if (s != nullptr) SDL_FreeSurface(s);
    return ok;
}

// --- sprites --------------------------------------------------------------------------

bool Renderer::MakeQuad(Vec2 position, Vec2 size, Vec2 pivot, float rotation, bool flipX,
                        bool flipY, Quad& out) const {
    // One NaN or infinite value would spread into the rectangle and the bounds, and the later
    // conversions to int need finite numbers. False tells the caller to draw nothing.
    if (!Finite(position) || !Finite(size) || !Finite(pivot) || !std::isfinite(rotation)) {
        return false;
    }
    // A negative size means a mirrored sprite. Its sign is turned into a flip, and a flip that was
    // already asked for cancels it.
    if (size.x < 0.0f) {
        size.x = -size.x;
        flipX = !flipX;
    }
    if (size.y < 0.0f) {
        size.y = -size.y;
        flipY = !flipY;
    }
    const float ppu = PixelsPerUnit();
    const float w = size.x * ppu;
    const float h = size.y * ppu;
    if (w < kMinPixels || h < kMinPixels) return false;
    // A flip mirrors about the pivot, so the pivot moves to the mirrored spot of the image.
    const float px = flipX ? 1.0f - pivot.x : pivot.x;
    const float py = flipY ? 1.0f - pivot.y : pivot.y;
    const Vec2 anchor = WorldToScreen(position);
    // The pivot counts y upwards from the bottom, the screen downwards, hence 1 - py. With the
    // anchor at (100, 200), a size of 80 x 40 and pivot (0.25, 0), the corner is (80, 160) and the
    // bottom edge lies on the anchor. Flipped in x, the pivot becomes 0.75 and the corner moves to
    // x = 40.
    out.dst = {anchor.x - px * w, anchor.y - (1.0f - py) * h, w, h};
    out.centre = {px * w, (1.0f - py) * h};
    out.angle = -static_cast<double>(rotation);  // SDL turns clockwise on a y-down screen
    out.flip = static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                             (flipY ? SDL_FLIP_VERTICAL : 0));
    // Bounds: the four corners turned about the anchor (flip y to turn them in world
    // orientation, then back).
    const Vec2 corners[4] = {{-out.centre.x, -out.centre.y},
                             {w - out.centre.x, -out.centre.y},
                             {-out.centre.x, h - out.centre.y},
                             {w - out.centre.x, h - out.centre.y}};
    // Starting from the anchor means the bounds take it in even when the pivot lies outside the
    // picture. They may then be larger than the quad but not smaller, so culling by them does not
    // drop a visible corner.
    Vec2 lo = anchor;
    Vec2 hi = anchor;
    for (const Vec2 c : corners) {
        const Vec2 r = Rotate({c.x, -c.y}, rotation);
        const Vec2 q{anchor.x + r.x, anchor.y - r.y};
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    out.bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

void Renderer::CopyQuad(const Quad& q, const SpriteCache::TextureRef& texture, Vec2 offset) {
    const SDL_FRect raw{q.dst.x + offset.x, q.dst.y + offset.y, q.dst.w, q.dst.h};
    const SDL_FRect dst = Snap(raw);
    // Snapping can close up a thin sprite: 0.3 wide at x = 10.1 has both edges at 10, and there is
    // nothing to copy.
    if (dst.w <= 0.0f || dst.h <= 0.0f) return;
    // The centre is relative to the rectangle, so it follows the snap.
    const SDL_FPoint centre{q.centre.x + raw.x - dst.x, q.centre.y + raw.y - dst.y};
    CopySprite(texture, {0, 0, texture.width, texture.height}, dst, q.angle, centre, q.flip);
}

void Renderer::CopySprite(const SpriteCache::TextureRef& texture, const SDL_Rect& src,
                          const SDL_FRect& dst, double angle, SDL_FPoint centre, int flip) {
    // SDL copies without turning what neither turns nor mirrors.
    const bool turned = flip != SDL_FLIP_NONE || static_cast<int>(angle / 360) != angle / 360;
    // Its software renderer works on whole pixels, cutting the fractions off.
    const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                         static_cast<int>(dst.h)};
    // The software path gets the first try; when it returns false, SDL draws the sprite itself.
    if (software_ && CopySoftware(texture, src, whole, angle, centre, flip, turned)) return;
    if (turned) {
        SDL_RenderCopyExF(renderer_, texture.texture, &src, &dst, angle, &centre,
                          static_cast<SDL_RendererFlip>(flip));
    } else {
        SDL_RenderCopyF(renderer_, texture.texture, &src, &dst);
    }
}

// Draws a scaled or turned sprite from kept pixels so that SDL need not stretch or turn it in each
// frame. False means nothing was drawn and the caller must do it; true means the sprite is dealt
// with, even if that leaves nothing to show.
bool Renderer::CopySoftware(const SpriteCache::TextureRef& texture, const SDL_Rect& src,
                            const SDL_Rect& dst, double angle, SDL_FPoint centre, int flip,
                            bool turned) {
    if (dst.w <= 0 || dst.h <= 0) return false;
    const bool scaled = src.w != dst.w || src.h != dst.h;
    // Tint, alpha and blend mode sit on the source texture, set by the caller just before. They
    // are carried over because another texture is copied in its place.
    auto copyLook = [&](SDL_Texture* to) {
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureColorMod(texture.texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture.texture, &a);
        SDL_GetTextureBlendMode(texture.texture, &mode);
        SDL_SetTextureColorMod(to, r, g, b);
        SDL_SetTextureAlphaMod(to, a);
        SDL_SetTextureBlendMode(to, mode);
    };
    if (!turned) {
        // SDL stretches into a surface of its own and blends that: the kept stretch
        // blends the same pixels.
        if (!scaled || dst.w * dst.h > kMaxStretchPixels) return false;
        const SpriteCache::ScaledRef s = sprites_.Scaled(texture, src, dst.w, dst.h, true);
        if (s.texture == nullptr) return false;
        copyLook(s.texture);
        SDL_RenderCopy(renderer_, s.texture, nullptr, &dst);
        return true;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint32 format = 0;
    // Only ordinary blended sprites are turned here. A texture set to overwrite, such as the
    // content of a mask, goes back to SDL.
    if (SDL_GetTextureBlendMode(texture.texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND ||
        SDL_QueryTexture(texture.texture, &format, nullptr, nullptr, nullptr) != 0) {
        return false;
    }
    // SDL scales or crops before it turns, into ARGB8888; a whole unscaled picture is
    // turned in its own format.
    const bool whole =
        src.x == 0 && src.y == 0 && src.w == texture.width && src.h == texture.height;
    const Uint32 turnedFormat =
        scaled || !whole ? static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888) : format;
    const SpriteCache::ScaledRef s =
        sprites_.Scaled(texture, src, dst.w, dst.h, false, turnedFormat);
    if (s.pixels == nullptr) return false;
    const TurnPlan plan = PlanTurn(dst.w, dst.h, angle, centre);
    // A turned picture that covers no pixel is done, so SDL is not asked to draw it again.
    if (plan.bounds.w <= 0 || plan.bounds.h <= 0) return true;
    SDL_Texture* out = TakeScratch(turnedFormat, plan.bounds.w, plan.bounds.h);
    // The scratch texture may be larger than the turned picture, so just this part is locked,
    // written and copied; the rest can hold older pixels.
    const SDL_Rect area{0, 0, plan.bounds.w, plan.bounds.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (out == nullptr || SDL_LockTexture(out, &area, &pixels, &pitch) != 0) return false;
    const PixelsView from{static_cast<const Uint8*>(s.pixels->pixels), s.pixels->w, s.pixels->h,
                          s.pixels->pitch, s.pixels->format->format};
    const bool done = TurnPixels(from, plan, centre, (flip & SDL_FLIP_HORIZONTAL) != 0,
                                 (flip & SDL_FLIP_VERTICAL) != 0, static_cast<Uint8*>(pixels),
                                 pitch, turnedFormat);
    // Unlocked before the result is looked at, so the texture is not left locked when turning
    // failed.
    SDL_UnlockTexture(out);
    if (!done) return false;
    copyLook(out);
    // The plan's bounds count from the corner of the unturned rectangle, and can start left of it
    // or above it.
    const SDL_Rect at{dst.x + plan.bounds.x, dst.y + plan.bounds.y, plan.bounds.w, plan.bounds.h};
    SDL_RenderCopy(renderer_, out, &area, &at);
    return true;
}

// Hands out a streaming texture of at least w x h that no other sprite has taken in this frame, so
// pixels written for one copy are not replaced by the next. EndFrame makes them free again.
SDL_Texture* Renderer::TakeScratch(uint32_t format, int w, int h) {
    Scratch* pick = nullptr;
    for (Scratch& s : scratch_) {
        if (s.used || s.format != format) continue;
        // A free texture that is large enough wins. Otherwise the first free one of the same
        // format is made larger, and only when there is none does the list grow.
        if (s.w >= w && s.h >= h) {
            pick = &s;
            break;
        }
        if (pick == nullptr) pick = &s;
    }
    if (pick == nullptr) pick = &scratch_.emplace_back();
    if (pick->texture == nullptr || pick->w < w || pick->h < h) {
        if (pick->texture != nullptr) SDL_DestroyTexture(pick->texture);
        // Room to spare, so a sprite that turns a little further still fits.
        const int tw = std::max(pick->w, (w + 31) / 32 * 32);
        // Sizes go up to the next multiple of 32: 33 becomes 64 and 32 stays 32. Taking the larger
        // of old and new keeps a texture from shrinking in one direction while it grows in the
        // other.
        const int th = std::max(pick->h, (h + 31) / 32 * 32);
        pick->texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, tw, th);
        pick->format = format;
        // A failed creation leaves a size of 0, so the slot does not pass for large enough and a
        // later take tries to create it again.
        pick->w = pick->texture != nullptr ? tw : 0;
        pick->h = pick->texture != nullptr ? th : 0;
    }
    pick->used = true;
    return pick->texture;
}

void Renderer::DropScratch() {
    for (Scratch& s : scratch_)
        if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
    scratch_.clear();
}

void Renderer::DrawSprite(const SpriteDraw& d) {
    Call call(*this);
    if (signing_) return Sign(*signing_, d);
    // Comes before the checks below, so a sprite that is invalid or off screen still counts as a
    // call, just as it did while signing.
    if (!call.Draws()) return;
    if (!sprites_.IsValid(d.sprite)) return;
    Quad q;
    if (!MakeQuad(d.position, d.size, d.pivot, d.rotation, d.flipX, d.flipY, q)) return;
    const PixelRect screen = ScreenRect();
    // The bounds are those of the turned quad, so a long sprite whose upright rectangle is off
    // screen is still drawn when its turned end reaches in.
    if (q.bounds.x >= screen.w || q.bounds.y >= screen.h || q.bounds.x + q.bounds.w <= 0 ||
        q.bounds.y + q.bounds.h <= 0) {
        ++stats_.culled;
        return;
    }
    // With no masks, "inside" has nothing to show through. "Outside" has nothing cut away and goes
    // on to the plain path.
    if (d.mask == MaskMode::VisibleInside && d.masks.empty()) return;  // nothing to show through
    if (d.mask != MaskMode::None && !d.masks.empty()) {
        DrawMasked(d, q);
        return;
    }
    const SpriteCache::TextureRef tex = sprites_.Texture(d.sprite, q.dst.w, q.dst.h);
    if (tex.texture == nullptr) return;
    Tint(tex.texture, d.tint);
    // An opaque upright picture (a background) is copied; turned, its corners would not be.
    const bool copy = tex.opaque && d.tint.a >= 1.0f && q.angle == 0.0;
    // The mode is put back right after the copy, because the texture is shared and other draws of
    // it expect blending.
    if (copy) SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
    CopyQuad(q, tex, {});
    if (copy) SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    ++stats_.sprites;
}

void Renderer::DrawMasked(const SpriteDraw& d, const Quad& q) {
    const PixelRect screen = ScreenRect();
    // The area to composite is the quad's bounds with a pixel to spare for snapping, clipped to
    // the screen. Bounds from x = 10.4 to 30.4 give x0 = 10 - 1 = 9 and x1 = 31 + 1 = 32.
    const int x0 = std::max(0, static_cast<int>(std::floor(q.bounds.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(q.bounds.y)) - 1);
    const int x1 = std::min(static_cast<int>(screen.w),
                            static_cast<int>(std::ceil(q.bounds.x + q.bounds.w)) + 1);
    const int y1 = std::min(static_cast<int>(screen.h),
                            static_cast<int>(std::ceil(q.bounds.y + q.bounds.h)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    const SpriteCache::TextureRef tex = sprites_.Texture(d.sprite, q.dst.w, q.dst.h);
    if (tex.texture == nullptr) return;

    // Content goes in untinted and without blending, so its pixels land as they are. The tint is
    // put on once, on the finished composite; tinting here too would apply it twice.
    auto content = [&](Vec2 offset) {
        SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
        Tint(tex.texture, Color::White());
        CopyQuad(q, tex, offset);
        SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    };
    auto mask = [&](Vec2 offset) {
        // The masks are drawn one after another into the same area, so together they act as one
        // shape. One that cannot be drawn is skipped and the others still count.
        for (const MaskShape& m : d.masks) {
            Quad mq;
            if (!sprites_.IsValid(m.sprite) ||
                !MakeQuad(m.position, m.size, m.pivot, m.rotation, false, false, mq)) {
                continue;
            }
            const SpriteCache::TextureRef mt = sprites_.Texture(m.sprite, mq.dst.w, mq.dst.h);
            if (mt.texture == nullptr) continue;
            Tint(mt.texture, Color::White());
            CopyQuad(mq, mt, offset);
        }
    };
    SDL_Texture* result = masks_.Composite(x0, y0, x1 - x0, y1 - y0,
                                           d.mask == MaskMode::VisibleInside, content, mask);
    if (result == nullptr) return;
    Tint(result, d.tint);
    // Reads just the part that was composited and places it back at the screen position it was
    // taken from.
    const SDL_Rect src{0, 0, x1 - x0, y1 - y0};
    const SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                        static_cast<float>(y1 - y0)};
    SDL_RenderCopyF(renderer_, result, &src, &dst);
    ++stats_.sprites;
    ++stats_.maskedSprites;
}

// --- shapes ---------------------------------------------------------------------------

void Renderer::DrawMesh(const Mesh& mesh, SDL_Texture* texture) {
    // Serves outside callers as well as the line, rounded-rectangle and image methods. From those
    // it is an inner call, so it is neither signed nor counted a second time.
    Call call(*this);
    if (signing_) {
        signing_->Add(4);
        // The texture is signed by its address, not its contents: changed pixels in the same
        // texture do not change the fingerprint.
        signing_->Add(reinterpret_cast<uintptr_t>(texture));
        for (const MeshVertex& v : mesh.vertices) {
            signing_->Add(v.position);
            signing_->Add(v.color);
            signing_->Add(v.uv);
        }
        signing_->Add(std::span<const int>(mesh.indices));
        return;
    }
    if (!call.Draws()) return;
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    // The software renderer truncates vertex positions to whole pixels; half a pixel added
    // first makes that rounding, so edges land within half a pixel of where they belong.
    const float bias = software_ ? 0.5f : 0.0f;
    // Positions and colours need converting, so they go into member buffers that keep their memory
    // from mesh to mesh. Texture coordinates are read straight from the vertices, with the vertex
    // size as the stride. With the bias, x = 10.7 becomes 11.2 and is cut to 11 instead of 10.
    xyScratch_.resize(mesh.vertices.size() * 2);
    colourScratch_.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        xyScratch_[2 * i] = mesh.vertices[i].position.x + bias;
        xyScratch_[2 * i + 1] = mesh.vertices[i].position.y + bias;
        colourScratch_[i] = ToRgba8(mesh.vertices[i].color);
    }
    static_assert(sizeof(Rgba8) == sizeof(SDL_Color));
    const auto* base = reinterpret_cast<const std::byte*>(mesh.vertices.data());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometryRaw(renderer_, texture, xyScratch_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(colourScratch_.data()), sizeof(Rgba8),
                          reinterpret_cast<const float*>(base + offsetof(MeshVertex, uv)),
                          sizeof(MeshVertex), static_cast<int>(mesh.vertices.size()),
                          mesh.indices.data(), static_cast<int>(mesh.indices.size()), sizeof(int));
    stats_.meshVertices += static_cast<int>(mesh.vertices.size());
}

void Renderer::DrawLineStrip(std::span<const Vec2> points, float startWidth, float endWidth,
                             Color startColor, Color endColor, Space space) {
    Call call(*this);
    if (signing_) {
        signing_->Add(5);
        signing_->Add(points);
        signing_->Add(startWidth);
        signing_->Add(endWidth);
        signing_->Add(startColor);
        signing_->Add(endColor);
        signing_->Add(space);
        return;
    }
    if (!call.Draws()) return;
    if (points.empty()) return;
    // A copy, because the points are the caller's and world points are converted in place. Widths
    // are scaled by the same pixels per unit; screen-space points and widths are taken as pixels
    // already.
    std::vector<Vec2> pixels(points.begin(), points.end());
    float scale = 1.0f;
    if (space == Space::World) {
        for (Vec2& p : pixels)
            p = WorldToScreen(p);
        scale = PixelsPerUnit();
    }
    mesh_.Clear();
    TessellateLine(pixels, {startWidth * scale, endWidth * scale, startColor, endColor, 1.0f},
                   mesh_);
    DrawMesh(mesh_);
    ++stats_.lines;
}

void Renderer::DrawRect(const PixelRect& rect, Color color) {
    Call call(*this);
    if (signing_) {
        signing_->Add(6);
        signing_->Add(rect);
        signing_->Add(color);
        return;
    }
    if (!call.Draws()) return;
    // Written with ! so that a NaN width or height is refused along with zero and negative ones.
    if (!(rect.w > 0.0f) || !(rect.h > 0.0f)) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SetDrawColour(renderer_, color);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void Renderer::DrawRoundedRect(const PixelRect& rect, float radius, Color color, float rotation,
                               std::optional<Vec2> centre) {
    Call call(*this);
    if (signing_) {
        signing_->Add(7);
        signing_->Add(rect);
        signing_->Add(radius);
        signing_->Add(color);
        signing_->Add(rotation);
        // Signs the centre that will be used, so leaving it out and passing the rectangle's own
        // centre count as the same picture.
        signing_->Add(centre.value_or(rect.Center()));
        return;
    }
    if (!call.Draws()) return;
    mesh_.Clear();
    TessellateRoundedRect(rect, radius, color, 1.0f, mesh_);
    if (std::isfinite(rotation) && rotation != 0.0f)
        TurnMesh(centre.value_or(rect.Center()), rotation);
    DrawMesh(mesh_);
}

void Renderer::TurnMesh(Vec2 c, float rotation) {
    // Counter-clockwise as seen on screen: turn with y up, then back to y down.
    for (MeshVertex& v : mesh_.vertices) {
        // A point 10 to the right of the centre turned by 90 degrees becomes (0, 10) with y up, so
        // it lands 10 pixels above the centre on screen.
        const Vec2 r = Rotate({v.position.x - c.x, c.y - v.position.y}, rotation);
        v.position = {c.x + r.x, c.y - r.y};
    }
}

// Draws a plain rectangle as two triangles, because SDL's rectangle fill cannot turn. It
// overwrites mesh_, so a caller must not have a mesh of its own waiting there.
void Renderer::DrawQuadMesh(const PixelRect& rect, float rotation, Color color, Vec2 centre) {
    const Vec2 corners[4] = {{rect.x, rect.y},
                             {rect.x + rect.w, rect.y},
                             {rect.x + rect.w, rect.y + rect.h},
                             {rect.x, rect.y + rect.h}};
    mesh_.Clear();
    for (const Vec2 p : corners)
        mesh_.vertices.push_back({p, color, {}});
    mesh_.indices = {0, 1, 2, 0, 2, 3};
    TurnMesh(centre, rotation);
    DrawMesh(mesh_);
}

void Renderer::DrawImage(const ImageDraw& d) {
    Call call(*this);
    if (signing_) return Sign(*signing_, d);
    if (!call.Draws()) return;
    // Without a mask, or outside an empty list of masks, the image is drawn straight onto the
    // target. Only real masking pays for the composite.
    if (d.mask == MaskMode::None || (d.mask == MaskMode::VisibleOutside && d.masks.empty())) {
        DrawImageAt(d, {}, false);
    } else if (!d.masks.empty()) {
        DrawImageMasked(d);
    }  // inside an empty mask nothing shows
}

// Shared by the plain path and the masked one. The offset moves the picture into the mask's
// target, and overwrite replaces the target's pixels instead of blending with them.
void Renderer::DrawImageAt(const ImageDraw& d, Vec2 offset, bool overwrite) {
    // A full image ignores fillAmount, so a leftover amount of 0 does not hide it.
    const float amount = d.fill == ImageFill::Full ? 1.0f : ClampFill(d.fillAmount);
    if (amount <= 0.0f || !(d.rect.w > 0.0f) || !(d.rect.h > 0.0f)) return;
    SpriteCache::TextureRef tex;
    if (d.sprite != kNoSprite) {
        if (!sprites_.IsValid(d.sprite)) return;
        // Asks for the whole picture's size rather than the slice's, so a bar that fills up keeps
        // using one texture.
        tex = sprites_.Texture(d.sprite, d.rect.w, d.rect.h);
        if (tex.texture == nullptr) return;
    }
    const PixelRect rect{d.rect.x + offset.x, d.rect.y + offset.y, d.rect.w, d.rect.h};
    const Vec2 c = rect.Center();
    const float rotation = std::isfinite(d.rotation) ? d.rotation : 0.0f;
    // Masked content is copied over a cleared target, so its colours land as they are.
    if (overwrite && tex.texture) SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
    // Gives the shared texture its blending back. Each way out after this point must call it when
    // there is a texture; the exit for plain colours has none.
    auto done = [&] {
        if (overwrite && tex.texture) SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    };

    if (d.fill == ImageFill::Radial360) {
        mesh_.Clear();
        TessellateRadialFill(rect, amount, d.radialStart, d.clockwise, d.tint, mesh_);
        for (MeshVertex& v : mesh_.vertices) {
            // Mirrors the finished wedge about the centre: with c.x = 50, a vertex at 70 moves to
            // 30. The turn comes afterwards, so the mirrored picture is what rotates.
            if (d.flipX) v.position.x = 2.0f * c.x - v.position.x;
            if (d.flipY) v.position.y = 2.0f * c.y - v.position.y;
        }
        if (rotation != 0.0f) TurnMesh(c, rotation);
        DrawMesh(mesh_, tex.texture);
        done();
        return;
    }

    // Horizontal and vertical fills keep a slice of the picture, cut on whole texture
    // pixels so the slice and the picture under it line up.
    PixelRect dst = rect;
    SDL_Rect src{0, 0, tex.width, tex.height};
    // Sets the slice's length in texture pixels and returns the share really kept, so that the box
    // is cut at the same place. On 100 pixels, 0.333 keeps 33 and returns 0.33; on 40 pixels, 0.01
    // still keeps 1 and returns 0.025. A plain colour has no pixels to line up with and uses the
    // amount as it is.
    auto keep = [&](int side, int& length) {
        if (tex.texture == nullptr) return amount;
        length = std::max(1, static_cast<int>(std::round(amount * static_cast<float>(side))));
        return static_cast<float>(length) / static_cast<float>(side);
    };
    if (d.fill == ImageFill::Horizontal) {
        // For a box 200 wide at x = 0, a texture of 100 pixels and an amount of 0.25, the slice is
        // 25 texture pixels and 50 on screen. From the end it starts at texture pixel 75 and at x
        // = 150.
        dst.w = rect.w * keep(tex.width, src.w);
        if (d.fillFromEnd) {
            src.x = tex.width - src.w;
            dst.x = rect.x + rect.w - dst.w;
        }
    } else if (d.fill == ImageFill::Vertical) {
        dst.h = rect.h * keep(tex.height, src.h);
        // Vertical fills grow from the bottom unless told to start at the top.
        if (!d.fillFromEnd) {
            src.y = tex.height - src.h;
            dst.y = rect.y + rect.h - dst.h;
        }
    }
    // A mirrored picture keeps its slice on the mirrored side.
    if (d.flipX) dst.x = 2.0f * rect.x + rect.w - dst.x - dst.w;
    if (d.flipY) dst.y = 2.0f * rect.y + rect.h - dst.y - dst.h;
    if (!(dst.w > 0.0f) || !(dst.h > 0.0f)) return done();

    if (tex.texture == nullptr) {
        if (rotation == 0.0f) {
            DrawRect(dst, d.tint);
        } else {
            DrawQuadMesh(dst, rotation, d.tint, c);
        }
        return;
    }
    Tint(tex.texture, d.tint);
    const SDL_FRect fdst = Snap({dst.x, dst.y, dst.w, dst.h});
    // Snapping can leave a thin slice without a pixel. The copy is skipped then, but the blend
    // mode below must still be restored.
    if (fdst.w > 0.0f && fdst.h > 0.0f) {
        // Turn the slice about the whole picture's centre, so a turning bar stays whole.
        const SDL_FPoint centre{c.x - fdst.x, c.y - fdst.y};
        const int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
        CopySprite(tex, src, fdst, -rotation, centre, flip);
    }
    done();
}

void Renderer::DrawImageMasked(const ImageDraw& d) {
    if (!(d.rect.w > 0.0f) || !(d.rect.h > 0.0f) || !Finite(d.rect.Center())) return;
    // The turned rectangle's bounds, clipped to the screen.
    const Vec2 c = d.rect.Center();
    const float rotation = std::isfinite(d.rotation) ? d.rotation : 0.0f;
    const Vec2 half = Vec2{d.rect.w, d.rect.h} * 0.5f;
    // Opposite corners mirror each other about the centre, so two of the four give the full reach.
    // A box of 100 x 20 turned by 90 degrees has a = (-10, 50) and b = (10, 50), so it reaches 10
    // sideways and 50 up and down.
    const Vec2 a = Rotate(half, rotation);
    const Vec2 b = Rotate({half.x, -half.y}, rotation);
    const Vec2 reach{std::max(std::fabs(a.x), std::fabs(b.x)),
                     std::max(std::fabs(a.y), std::fabs(b.y))};
    const PixelRect screen = ScreenRect();
    const int x0 = std::max(0, static_cast<int>(std::floor(c.x - reach.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(c.y - reach.y)) - 1);
    const int x1 =
        std::min(static_cast<int>(screen.w), static_cast<int>(std::ceil(c.x + reach.x)) + 1);
    const int y1 =
        std::min(static_cast<int>(screen.h), static_cast<int>(std::ceil(c.y + reach.y)) + 1);
    if (x1 <= x0 || y1 <= y0) return;

    // The content goes in at full strength; the tint (or a plain colour's alpha) is put on
    // the composited result.
    const bool plain = d.sprite == kNoSprite;
    ImageDraw content = d;
    content.tint = plain ? Color{d.tint.r, d.tint.g, d.tint.b, 1.0f} : Color::White();
    // A plain colour with alpha 0.5 goes in opaque and gets its 0.5 here, on the composite. A
    // sprite goes in white and gets its whole tint here.
    const Color finish = plain ? Color{1, 1, 1, d.tint.a} : d.tint;
    auto drawContent = [&](Vec2 offset) { DrawImageAt(content, offset, true); };
    auto drawMask = [&](Vec2 offset) {
        for (const ImageMask& m : d.masks) {
            if (!(m.rect.w > 0.0f) || !(m.rect.h > 0.0f)) continue;
            const PixelRect r{m.rect.x + offset.x, m.rect.y + offset.y, m.rect.w, m.rect.h};
            const float turn = std::isfinite(m.rotation) ? m.rotation : 0.0f;
            // A mask without a sprite is a plain rectangle, drawn as a mesh so that it can turn.
            if (m.sprite == kNoSprite) {
                DrawQuadMesh(r, turn, Color::White(), r.Center());
                continue;
            }
            if (!sprites_.IsValid(m.sprite)) continue;
            const SpriteCache::TextureRef mt = sprites_.Texture(m.sprite, m.rect.w, m.rect.h);
            if (mt.texture == nullptr) continue;
            Tint(mt.texture, Color::White());
            // The mask is snapped to whole pixels like the content, and its turning centre is
            // measured from the snapped corner, so it still turns about its true centre.
            const SDL_FRect dst = Snap({r.x, r.y, r.w, r.h});
            const Vec2 rc = r.Center();
            const SDL_FPoint centre{rc.x - dst.x, rc.y - dst.y};
            const int flip =
                (m.flipX ? SDL_FLIP_HORIZONTAL : 0) | (m.flipY ? SDL_FLIP_VERTICAL : 0);
            CopySprite(mt, {0, 0, mt.width, mt.height}, dst, -turn, centre, flip);
        }
    };
    SDL_Texture* result = masks_.Composite(
        x0, y0, x1 - x0, y1 - y0, d.mask == MaskMode::VisibleInside, drawContent, drawMask);
    if (result == nullptr) return;
    Tint(result, finish);
    const SDL_Rect src{0, 0, x1 - x0, y1 - y0};
    const SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                        static_cast<float>(y1 - y0)};
    SDL_RenderCopyF(renderer_, result, &src, &dst);
    ++stats_.maskedSprites;
}

// --- text -----------------------------------------------------------------------------

namespace {

int OutlinePixels(const TextStyle& style) {
    // A fully transparent outline counts as none, which saves a second text texture and keeps the
    // measured size free of an unseen border. Widths round to whole pixels, so 0.4 gives no
    // outline.
    if (!(style.outlineColor.a > 0.0f) || !std::isfinite(style.outlineWidth)) return 0;
    return std::max(0, static_cast<int>(std::lround(style.outlineWidth)));
}

int WrapPixels(const TextStyle& style) {
    // A width that is not finite becomes 0. DrawText and MeasureText both come through here, so a
    // measured text wraps where the drawn one does.
    return std::isfinite(style.wrapWidth) ? static_cast<int>(std::lround(style.wrapWidth)) : 0;
}

}  // namespace

void Renderer::DrawText(std::string_view text, Vec2 anchor, const TextStyle& style) {
    Call call(*this);
    if (signing_) return Sign(*signing_, text, anchor, style);
    if (!call.Draws()) return;
    if (text.empty() || !Finite(anchor) || !std::isfinite(style.size)) return;
    const int size = static_cast<int>(std::lround(style.size));
    const int wrap = WrapPixels(style);
    const int outline = OutlinePixels(style);
    const TextCache::TextureRef t = texts_.Get(text, size, style.bold, wrap, style.align);
    if (t.texture == nullptr) return;
    TextCache::TextureRef o;
    // The outline is a texture of its own, made with the same settings so its lines break alike.
    // If it cannot be made, the text is still drawn and aligned by its plain size.
    if (outline > 0) o = texts_.Get(text, size, style.bold, wrap, style.align, outline);
    // The box to align is the outlined one when there is an outline.
    const float w = static_cast<float>(o.texture ? o.width : t.width);
    const float h = static_cast<float>(o.texture ? o.height : t.height);
    float x = anchor.x;
    float y = anchor.y;
    // The anchor is the box's left and top edge unless the style says otherwise. A text 100 wide
    // centred on x = 300 starts at 250, and aligned right it starts at 200.
    if (style.align == TextAlignH::Center) x -= w * 0.5f;
    if (style.align == TextAlignH::Right) x -= w;
    if (style.valign == TextAlignV::Middle) y -= h * 0.5f;
    if (style.valign == TextAlignV::Bottom) y -= h;
    // Whole pixels keep glyphs sharp.
    x = std::round(x);
    y = std::round(y);
    const float rotation = std::isfinite(style.rotation) ? style.rotation : 0.0f;
    // Taken from the unrounded anchor unless a centre is given. Outline and text turn about this
    // same point, so they stay together at any angle.
    const Vec2 turnAbout = style.rotationCentre.value_or(anchor);
    auto copy = [&](SDL_Texture* texture, const SDL_FRect& dst) {
        if (rotation == 0.0f) {
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        } else {
            const SDL_FPoint centre{turnAbout.x - dst.x, turnAbout.y - dst.y};
            SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -rotation, &centre, SDL_FLIP_NONE);
        }
    };
    // The outline goes first so that the text covers its middle. The outlined picture is larger by
    // the outline on each side, so with an outline of 2 the text moves 2 right and 2 down.
    if (o.texture != nullptr) {
        const SDL_FRect odst{x, y, static_cast<float>(o.width), static_cast<float>(o.height)};
        Tint(o.texture, style.outlineColor);
        copy(o.texture, odst);
        x += static_cast<float>(outline);
        y += static_cast<float>(outline);
    }
    const SDL_FRect dst{x, y, static_cast<float>(t.width), static_cast<float>(t.height)};
    Tint(t.texture, style.color);
    copy(t.texture, dst);
    ++stats_.texts;
}

Vec2 Renderer::MeasureText(std::string_view text, const TextStyle& style) {
    if (!std::isfinite(style.size)) return {};
    const Vec2 plain = texts_.Measure(text, static_cast<int>(std::lround(style.size)), style.bold,
                                      WrapPixels(style));
    // An empty size stays empty, so text that takes no room does not gain an outline's width.
    if (plain == Vec2{}) return plain;
    const float outline = static_cast<float>(OutlinePixels(style));
    // The outline adds to both sides: a text of 100 x 20 with an outline of 2 measures 104 x 24,
    // which suits the shift DrawText makes.
    return {plain.x + 2.0f * outline, plain.y + 2.0f * outline};
}

}  // namespace qb
