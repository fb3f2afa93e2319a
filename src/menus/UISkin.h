// One entry of the skin shop: a skin's picture, name and price or status button, bound to
// the store's saved record of that skin.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "progress/SkinData.h"

class UISkin : public qb::Component {
  public:
    /// The saved record of this skin, the same object as in the store's `skinData`.
    std::shared_ptr<SkinData> skinData;
};
