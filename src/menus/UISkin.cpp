/*
 * Ties one shop entry to the store's record of its skin and draws it from that record's status. A
 * successful purchase goes straight on to UICustomize::UseSkin. The entry doesn't watch its
 * record, so UpdateStatus has to be called before a new status shows.
 */
#include "menus/UISkin.h"

#include "menus/MenuSound.h"
#include "menus/UICustomize.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PrefManager.h"

void UISkin::Initializer(const SkinData& sd) {
    if (btnSkinPrice) btnSkinPrice->gameObject().name = "btnSkinPrice" + sd.id;
    if (btnSkinStatus) btnSkinStatus->gameObject().name = "btnSkinStatus" + sd.id;
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    std::shared_ptr<SkinData> saved;
    for (const auto& record : pref->skinData) {
        if (record && record->id == sd.id) {
            saved = record;
            break;
        }
    }
    if (!saved) return;
    // Shared, not copied: the purchase and the status shown must work on the same object as the
    // store. The picture and name come from sd, the price and status from this record.
    skinData = saved;
    if (imgSkin) imgSkin->sprite = sd.icon;
    if (txtName) txtName->text = sd.name;
    UpdateStatus(this);

    const qb::Ref<UISkin> self(this);
    if (btnSkinPrice) {
        // Clears the listener of an earlier Initializer, so that one tap doesn't try to buy twice.
        btnSkinPrice->RemoveAllListeners();
        btnSkinPrice->AddListener([self] {
            // Played before the checks, so it is heard for a refused purchase too.
            menus::PlaySound("Buy");
            PrefManager* store = PrefManager::pref;
            if (!self || !store || !self->skinData) return;
            if (store->BuySkin(*self->skinData)) {
                if (UICustomize::Instance) UICustomize::Instance->UseSkin(self.get());
                // Redraws the entry even when no shop instance is there to put the skin in use.
                self->UpdateStatus(self.get());
            }
        });
    }
    if (btnSkinStatus) {
        btnSkinStatus->RemoveAllListeners();
        btnSkinStatus->AddListener([self] {
            menus::PlayClick();
            if (self && UICustomize::Instance) UICustomize::Instance->UseSkin(self.get());
        });
    }
}

void UISkin::UpdateStatus(UISkin* skin) {
    if (!skin || !skin->skinData) return;
    auto show = [](const qb::Ref<qb::Button>& button, bool shown) {
        if (button) button->gameObject().SetActive(shown);
    };
    auto statusSprite = [skin](const std::string& sprite) {
        if (!skin->btnSkinStatus) return;
        if (auto* image = skin->btnSkinStatus->gameObject().GetComponent<qb::Image>())
            image->sprite = sprite;
    };
    auto frame = [skin](const std::string& sprite) {
        if (skin->Frame) skin->Frame->sprite = sprite;
    };
    // An owned skin shows the status button and a locked one the price button. The frame singles
    // out the skin in use, so Unlock and Lock share skin->Use. Another status leaves the entry as
    // it was.
    switch (skin->skinData->status) {
        case ESkinStatus::Used:
            show(skin->btnSkinStatus, true);
            statusSprite(skin->blueBtn);
            show(skin->btnSkinPrice, false);
            frame(skin->Used);
            if (skin->txtUseStatus) skin->txtUseStatus->text = "Used";
            break;
        case ESkinStatus::Unlock:
            show(skin->btnSkinStatus, true);
            statusSprite(skin->greenBtn);
            show(skin->btnSkinPrice, false);
            frame(skin->Use);
            if (skin->txtUseStatus) skin->txtUseStatus->text = "Unlocked";
            break;
        case ESkinStatus::Lock:
            show(skin->btnSkinStatus, false);
            show(skin->btnSkinPrice, true);
            frame(skin->Use);
            if (skin->txtPrice) skin->txtPrice->text = std::to_string(skin->skinData->price);
            break;
        default:
            break;
    }
}
