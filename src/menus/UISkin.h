// One entry of the skin shop: a skin's picture, name and price or status button, bound to
// the store's saved record of that skin.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "progress/SkinData.h"

namespace qb {
class Button;
class Image;
class Text;
}  // namespace qb

class UISkin : public qb::Component {
  public:
    /// The saved record of this skin, the same object as in the store's `skinData`.
    std::shared_ptr<SkinData> skinData;
    qb::Ref<qb::Button> btnSkinStatus;
    qb::Ref<qb::Button> btnSkinPrice;
    qb::Ref<qb::Text> txtPrice;
    qb::Ref<qb::Text> txtName;
    qb::Ref<qb::Text> txtUseStatus;
    qb::Ref<qb::Image> imgSkin;
    qb::Ref<qb::Image> Frame;
    std::string Use, Used;          // frame of an entry not in use, of the one in use
    std::string blueBtn, greenBtn;  // status button of the skin in use, of an owned one

    /// Binds the entry to the catalogue record sd through the saved record of the same
    /// id; without one the entry stays empty and its buttons do nothing. The buttons are
    /// named "btnSkinPrice" / "btnSkinStatus" + the skin's id.
    void Initializer(const SkinData& sd);
    /// Shows skin's entry (always this one) as its record's status says.
    void UpdateStatus(UISkin* skin);
};
