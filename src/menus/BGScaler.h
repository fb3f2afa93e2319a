// Stretches a background sprite over the main camera's whole view (not cropped: its
// aspect follows the screen's), and names it the camera's backdrop, which a window wider
// than the game area shows at its sides.
#pragma once

#include "menus/ScreenChange.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace qb {
class GameObject;
class SpriteRenderer;
}  // namespace qb

class BGScaler : public qb::Component {
  public:
    float curWid = 0;
    float curHei = 0;
    /// The object whose local z scale is kept; the object's own when unset.
    qb::Ref<qb::GameObject> tr;
    /// The background sprite measured; the object's own when unset.
    qb::Ref<qb::SpriteRenderer> sp;

    /// On the first frame: scales the object so the sprite covers the camera's view, and
    /// makes the sprite the camera's backdrop.
    void Start() override;
    /// Every frame: fits again when a desktop window changed size or the camera's view did.
    void Update() override;
    /// Sets the local scale to (view width / sprite width, view height / sprite height, z)
    /// with the sprite measured as it is drawn now. Covers the view exactly when the
    /// scale was 1 before the first fit; later fits keep the coverage for the new view.
    void Fit();

  private:
    /// The main camera's view in world units for the current screen.
    qb::Vec2 View() const;
    ScreenChange screen_;
    bool fitted_ = false;
    qb::Vec2 view_{};  // the view size of the last fit, world units
};
