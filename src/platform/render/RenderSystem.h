// Draws the scene each frame through the renderer: the main camera's background, the
// world's sprites, lines and texts by sorting order, then the canvases, then the toasts.
// Works in a window and offscreen (headless screenshots, tests, benchmarks).
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/Renderer.h"

namespace qb {

class Runtime;
struct AppHooks;
class Image;
struct UiCanvasView;
struct UiNode;

class RenderSystem : public EngineSystem {
  public:
    /// A resizable letterboxed window; null with the reason in `error`.
    static std::unique_ptr<RenderSystem> CreateWindowed(Runtime& rt, const WindowOptions& options,
                                                        std::string* error,
                                                        const RenderAssets& assets = {});
    /// An offscreen surface of w x h pixels; needs no display.
    static std::unique_ptr<RenderSystem> CreateOffscreen(Runtime& rt, int width, int height,
                                                         std::string* error,
                                                         const RenderAssets& assets = {});
    RenderSystem(Runtime& rt, std::unique_ptr<Renderer> renderer);

    /// Draw in every EndFrame. Headless runs may turn it off and draw only the frame
    /// they save (SaveScreenshot draws when the last frame was not drawn).
    bool drawEachFrame = true;

    /// Step 1 of the frame: keeps Screen's size and safe area in step with the game area,
    /// so the UI hit-tests against what is shown. Must not draw.
    void AfterInput() override;
    /// Step 5, last: draws the frame (when drawEachFrame) and shows it in a window,
    /// unless the window already shows the same picture. Must not create or destroy
    /// objects.
    void EndFrame() override;

    /// Draws the scene as it is now into the renderer (a complete frame).
    void Render();
    /// Saves the current frame as PNG, drawing it first when it was not drawn since the
    /// runtime's last frame or has already been shown in the window.
    bool SaveScreenshot(const std::string& path, std::string* error);
    /// The current frame as RGBA (drawn first like SaveScreenshot).
    FrameImage CaptureFrame();

    Renderer& renderer() { return *renderer_; }
    const Renderer& renderer() const { return *renderer_; }
    /// The device's unsafe edges in output pixels (--safe-area); Screen's safe area
    /// follows them and the game area from now on, resizes included.
    void SetSafeAreaInsets(const Insets& insets);
    /// World units to screen pixels through the main camera.
    Vec2 WorldToScreen(Vec2 world) const;
    /// The window changed size (window points): the renderer re-reads its output and
    /// letterbox, and Screen takes the new game-area size.
    void OnWindowResized(int width, int height);

    /// Fills the run loops' hooks: world-to-screen, drawing, screenshots, sizes and,
    /// for a window, the letterbox conversion, fullscreen and resizing.
    void ConnectHooks(AppHooks& hooks);

  private:
    struct WorldItem;
    void SyncScreen();
    SpriteId Sprite(const std::string& path);
    /// One complete frame through the renderer (drawn, or signed while it signs).
    void DrawScene();
    void DrawWorld();
    void DrawCanvas(const UiCanvasView& view);
    /// How an image of the UI is drawn in its element's pixel box.
    ImageDraw UiImage(const UiNode& node, const Image& image, const PixelRect& box);

    Runtime& rt_;
    std::unique_ptr<Renderer> renderer_;
    std::unordered_set<SpriteId> reported_;  // broken sprites already logged
    int64_t drawnFrame_ = -1;                // runtime frame last drawn
    bool shown_ = false;                     // that frame was presented
    uint64_t shownSignature_ = 0;            // fingerprint of the frame in the window
    int64_t unchangedFrame_ = -1;            // runtime frame found equal to the window's
    bool pictureLost_ = false;               // the window was uncovered: draw it again
};

}  // namespace qb
