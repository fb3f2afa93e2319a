// The drawing machinery: owns SDL's video output (a letterboxed portrait window, or an
// offscreen surface that needs no display) and draws sprites, lines, rectangles, images
// and text for the scene and the UI.
//
// Coordinates: "screen" pixels are those of the game area, origin at its top-left, y down,
// size ScreenSize(); the bars of the letterbox are never drawn into. World positions go
// through the camera set with SetCamera (y up). Window pixels (mouse events) convert with
// WindowToScreen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Camera2D.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/MaskCompositor.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/Tessellation.h"
#include "platform/render/TextCache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace qb {

enum class MaskMode { None, VisibleInside, VisibleOutside };

/// A shape whose alpha masks sprites; placed like a sprite, in world units.
struct MaskShape {
    SpriteId sprite = kNoSprite;
    Vec2 position{};
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    float rotation = 0.0f;
};

struct SpriteDraw {
    SpriteId sprite = kNoSprite;
    Vec2 position{};         // world point where the pivot lands
    Vec2 size{1, 1};         // world units; a negative axis mirrors, as a flip does
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the sprite's bottom-left
    float rotation = 0.0f;   // degrees counter-clockwise about the pivot
    bool flipX = false;      // flips mirror about the pivot
    bool flipY = false;
    Color tint = Color::White();
    MaskMode mask = MaskMode::None;
    std::span<const MaskShape> masks;  // their union; must outlive the call only
};

enum class ImageFill { Full, Horizontal, Vertical, Radial360 };

/// A shape whose alpha masks a UI picture; placed like one, in screen pixels.
struct ImageMask {
    SpriteId sprite = kNoSprite;  // kNoSprite: the whole rectangle
    PixelRect rect;
    float rotation = 0.0f;  // degrees counter-clockwise about the rectangle's centre
    bool flipX = false;
    bool flipY = false;
};

/// A picture in screen space, as UI images are drawn.
struct ImageDraw {
    SpriteId sprite = kNoSprite;  // kNoSprite: a plain rectangle of the tint colour
    PixelRect rect;               // screen pixels
    Color tint = Color::White();
    float rotation = 0.0f;  // degrees counter-clockwise about the rectangle's centre
    // Mirror the picture about the rectangle's centre (before the turn); a fill then
    // starts from the mirrored side.
    bool flipX = false;
    bool flipY = false;
    ImageFill fill = ImageFill::Full;
    float fillAmount = 1.0f;   // clamped to 0..1 (NaN counts as 0)
    bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top
    float radialStart = 0.0f;  // degrees clockwise from twelve o'clock
    bool clockwise = true;
    MaskMode mask = MaskMode::None;
    std::span<const ImageMask> masks;  // their union; must outlive the call only
};

enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    float size = 36.0f;  // pixels
    bool bold = true;
    Color color{0.169f, 0.165f, 0.2f, 1.0f};
    TextAlignH align = TextAlignH::Center;  // where the anchor sits on the text's box
    TextAlignV valign = TextAlignV::Middle;
    float wrapWidth = 0.0f;               // pixels; 0 breaks only at '\n'
    Color outlineColor = Color::Clear();  // transparent: no outline
    float outlineWidth = 0.0f;            // pixels round the glyphs
    float rotation = 0.0f;                // degrees counter-clockwise, turning the placed text
    std::optional<Vec2> rotationCentre;   // screen point it turns about; the anchor if unset
};

enum class Space { World, Screen };

struct WindowOptions {
    std::string title = "Quellbrook";
    int width = 540;
    int height = 960;
    bool hasPosition = false;  // else centred; a place on no display is centred too
    int x = 0, y = 0;
    bool fitDisplay = false;  // shrink (keeping the shape) to fit the display's usable area
    std::filesystem::path rasterCacheDir;  // rasters kept across runs here; empty: none
    std::string icon;           // sprite (under the sprites folder) shown as the window's icon
    std::string launchPicture;  // sprite filling the window until the first frame is drawn
    bool fullscreen = false;
    bool vsync = true;
    bool forceSoftware = false;  // skip the accelerated renderer even where there is one
};

/// Where the pictures come from; the defaults suit a build run from its source tree.
struct RenderAssets {
    std::filesystem::path spritesDir = SpriteCache::DefaultSpritesDir();
    std::string regularFont = TextCache::kRegularFont;
    std::string boldFont = TextCache::kBoldFont;
};

/// Counts of what the current frame drew, for benchmarks and tests.
/// Where a window sits when windowed (desktop points), and whether it is fullscreen now.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
};

/// The smallest window, in points: room for the game area's text to stay readable.
inline constexpr int kMinWindowWidth = 270;
inline constexpr int kMinWindowHeight = 480;

struct FrameStats {
    int sprites = 0;
    int maskedSprites = 0;
    int culled = 0;
    int lines = 0;
    int texts = 0;
    int meshVertices = 0;
};

/// F11, or Alt with Enter: the keys that toggle fullscreen (not a held key's repeats).
bool IsFullscreenKey(const SDL_Event& event);

class Renderer {
  public:
    /// Opens a resizable window and its renderer: accelerated where the machine has
    /// graphics hardware, SDL's software renderer otherwise or when the GL driver turns out
    /// to rasterise on the CPU; QUELLBROOK_RENDERER=accelerated|software|auto overrides. Null with
    /// the reason in `error` when video or the fonts fail.
    static std::unique_ptr<Renderer> CreateWindowed(const WindowOptions& options,
                                                    std::string* error,
                                                    const RenderAssets& assets = {});
    /// A software renderer onto a surface of w x h pixels: no window and no display, not
    /// even SDL's video subsystem. The game area is letterboxed inside like a window.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height, std::string* error,
                                                     const RenderAssets& assets = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- the frame -------------------------------------------------------------------
    /// Clears the game area to `clear` and the rest of the output to the backdrop (black
    /// without one); resets the frame's stats.
    void BeginFrame(Color clear);
    /// The picture shown over the whole output behind the game area (a window wider or
    /// taller than the game area shows it beside the game); kNoSprite for black.
    void SetBackdrop(SpriteId sprite) { backdrop_ = sprite; }
    /// Shows a picture over the whole window at once (covering it, keeping its shape,
    /// centred), while the game's first frame is still being made.
    void ShowLaunchPicture(const std::string& sprite);
    /// Finishes drawing: flushes SDL and drops cached pictures that have gone unused.
    void EndFrame();
    /// Shows the frame in the window (nothing offscreen). A window's pixels are gone
    /// after this, so take screenshots before it.
    void Present();
    /// Writes the last drawn frame, bars included, as a PNG. Offscreen this works at any
    /// time; with a window, between EndFrame and Present.
    bool SaveScreenshot(const std::string& path, std::string* error);
    /// The whole output as it is now, RGBA.
    FrameImage CaptureFrame() const;
    uint64_t frameCount() const { return frame_; }
    /// From BeginSigning to EndSigning the frame and drawing calls draw nothing: they fold
    /// their arguments, the frame's size and the camera into a fingerprint, which
    /// EndSigning returns. Equal fingerprints mean the same picture (with the same
    /// sprites and fonts), so a window can keep showing the frame it has.
    /// A frame drawn right after it was signed keeps its leading calls that stayed the
    /// same since the last signed frame (the backdrop, scenery, anything at rest) in a
    /// layer texture, and later frames copy the layer instead of drawing those calls.
    void BeginSigning();
    uint64_t EndSigning();
    const FrameStats& stats() const { return stats_; }

    // --- sizes and the safe area -----------------------------------------------------
    /// The whole output (window or surface) in pixels.
    Vec2 OutputSize() const { return {static_cast<float>(outputW_), static_cast<float>(outputH_)}; }
    /// The game area inside the output, in output pixels.
    const PixelRect& Viewport() const { return viewport_; }
    /// The game area's size; screen coordinates run over {0, 0} .. ScreenSize().
    Vec2 ScreenSize() const { return viewport_.Size(); }
    PixelRect ScreenRect() const { return {0, 0, viewport_.w, viewport_.h}; }
    /// Mouse and touch positions (window coordinates) to screen pixels.
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    /// Insets of the device's unsafe edges (notches, rounded corners) in output pixels;
    /// none unless set (a flag sets them on desktop).
    void SetSafeAreaInsets(const Insets& insets) { insets_ = insets; }
    const Insets& SafeAreaInsets() const { return insets_; }
    /// The part of the game area clear of the insets, in screen pixels (top-left origin).
    PixelRect SafeArea() const;

    // --- window ----------------------------------------------------------------------
    /// Every SDL event passes through here: a resize re-rasterises sprites at the new
    /// size, F11 or Alt+Enter toggles fullscreen, a lost graphics device drops every texture so
    /// they are made again. True when the event was the renderer's.
    bool HandleEvent(const SDL_Event& event);
    /// Called after the game area changed size, with the new screen size.
    void SetResizeListener(std::function<void(Vec2 screenSize)> listener) {
        onResize_ = std::move(listener);
    }
    /// Offscreen: a new surface of this size. Window: asks the window for this size.
    bool Resize(int width, int height, std::string* error = nullptr);
    void ToggleFullscreen();
    bool IsFullscreen() const;
    /// The windowed size and place (kept while fullscreen) and the fullscreen state.
    WindowPlacement Placement() const;
    bool IsOffscreen() const { return window_ == nullptr; }
    /// SDL's name of the renderer in use ("software", "opengl", ...).
    std::string BackendName() const;

    // --- what is drawn ---------------------------------------------------------------
    void SetCamera(const Camera2D& camera) { camera_ = camera; }
    const Camera2D& camera() const { return camera_; }
    float PixelsPerUnit() const { return camera_.PixelsPerUnit(ScreenRect()); }
    Vec2 WorldToScreen(Vec2 world) const { return camera_.WorldToScreen(world, ScreenRect()); }
    Vec2 ScreenToWorld(Vec2 screen) const { return camera_.ScreenToWorld(screen, ScreenRect()); }
    SpriteCache& sprites() { return sprites_; }
    TextCache& texts() { return texts_; }

    /// A sprite in the world. Sprites entirely off screen are skipped.
    void DrawSprite(const SpriteDraw& draw);
    /// A polyline, widths in world units (or pixels in screen space), tapering and
    /// blending along its length, with round joins and caps and a 1-pixel soft rim.
    void DrawLineStrip(std::span<const Vec2> points, float startWidth, float endWidth,
                       Color startColor, Color endColor, Space space = Space::World);
    /// Filled rectangles in screen space (UI panels without a sprite).
    void DrawRect(const PixelRect& rect, Color color);
    /// Turned `rotation` degrees counter-clockwise about `centre` (the rectangle's own
    /// centre when unset).
    void DrawRoundedRect(const PixelRect& rect, float radius, Color color, float rotation = 0.0f,
                         std::optional<Vec2> centre = {});
    /// A picture in screen space, whole or partly filled, turned, mirrored or masked.
    void DrawImage(const ImageDraw& draw);
    /// Text in screen space at `anchor`, placed by the style's alignments.
    void DrawText(std::string_view text, Vec2 anchor, const TextStyle& style);
    /// The size in pixels DrawText would cover, outline included.
    Vec2 MeasureText(std::string_view text, const TextStyle& style);
    /// Triangles in screen space, optionally textured (uv over the texture).
    void DrawMesh(const Mesh& mesh, SDL_Texture* texture = nullptr);

    SDL_Renderer* sdl() const { return renderer_; }

  private:
    struct Quad;
    struct Call;
    static constexpr size_t kNoLayer = static_cast<size_t>(-1);
    static constexpr size_t kMinLayerCalls = 2;  // fewer are cheaper to draw than to copy
    Renderer(const RenderAssets& assets);
    bool Init(std::string* error);
    void AttachCaches();
    void UpdateOutputSize();
    /// The bars and backdrop, and the game area filled with `clear` unless something
    /// opaque (the layer, copied without blending) is about to cover it whole.
    void ClearFrame(Color clear, bool fillGameArea = true);
    bool PlanLayer(Color clear);
    bool EnsureLayer(int w, int h);
    void FinishLayer();
    void CopyLayer();
    void DropLayer();
    bool MakeQuad(Vec2 position, Vec2 size, Vec2 pivot, float rotation, bool flipX, bool flipY,
                  Quad& out) const;
    void CopyQuad(const Quad& q, const SpriteCache::TextureRef& texture, Vec2 offset);
    /// Copies `src` of a sprite's texture onto `dst` (whole pixels), turned `angle`
    /// degrees clockwise about `centre` (from dst's top-left) and mirrored by `flip`, as
    /// SDL_RenderCopyExF does.
    void CopySprite(const SpriteCache::TextureRef& texture, const SDL_Rect& src,
                    const SDL_FRect& dst, double angle, SDL_FPoint centre, int flip);
    /// The same on SDL's software renderer, with the same pixels but without the surfaces
    /// SDL makes for each scaled or turned copy: the stretched pixels are kept with the
    /// sprite and turned here. False where SDL has to do it.
    bool CopySoftware(const SpriteCache::TextureRef& texture, const SDL_Rect& src,
                      const SDL_Rect& dst, double angle, SDL_FPoint centre, int flip, bool turned);
    /// A streaming texture of at least w x h pixels in `format`, not yet used this frame.
    SDL_Texture* TakeScratch(uint32_t format, int w, int h);
    void DropScratch();
    void DrawMasked(const SpriteDraw& draw, const Quad& q);
    void DrawQuadMesh(const PixelRect& rect, float rotation, Color color, Vec2 centre);
    void TurnMesh(Vec2 centre, float rotation);
    void DrawImageAt(const ImageDraw& draw, Vec2 offset, bool overwrite);
    void DrawImageMasked(const ImageDraw& draw);
    void DrawBackdrop();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen target
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool presented_ = false;
    SpriteId icon_ = kNoSprite;  // the window's icon, until it is set
    std::optional<FrameSignature> signing_;
    std::vector<uint64_t> signedCalls_;    // cumulative fingerprint after each call
    std::vector<uint64_t> previousCalls_;  // the same for the frame drawn before
    bool planned_ = false;                 // signed, not drawn yet
    int callDepth_ = 0;
    SDL_Texture* layer_ = nullptr;  // the game area after the first layerCalls_ calls
    int layerW_ = 0;
    int layerH_ = 0;
    size_t layerCalls_ = 0;
    uint64_t layerHash_ = 0;  // cumulative fingerprint at the layer's last call
    Color layerClear_;
    size_t drawnCalls_ = 0;       // outer calls of the frame being drawn
    size_t skipCalls_ = 0;        // calls the copied layer already shows
    size_t layerEnd_ = kNoLayer;  // the call that finishes the layer being made
    bool software_ = false;       // SDL's software renderer, which rounds geometry coarsely
    int outputW_ = 0;
    int outputH_ = 0;
    PixelRect viewport_;
    Insets insets_;
    SpriteId backdrop_ = kNoSprite;
    WindowPlacement windowed_;  // the last windowed place, for Placement while fullscreen
    Camera2D camera_;
    SpriteCache sprites_;
    TextCache texts_;
    MaskCompositor masks_;
    struct Scratch {
        SDL_Texture* texture = nullptr;
        uint32_t format = 0;
        int w = 0;
        int h = 0;
        bool used = false;  // this frame: it may still be waiting in SDL's queue
    };
    std::vector<Scratch> scratch_;  // turned copies on the software renderer
    Mesh mesh_;                     // scratch for lines and shapes
    std::vector<float> xyScratch_;
    std::vector<Rgba8> colourScratch_;  // per-vertex colours for SDL, laid out as SDL_Color
    std::function<void(Vec2)> onResize_;
    uint64_t frame_ = 0;
    FrameStats stats_;
};

}  // namespace qb
