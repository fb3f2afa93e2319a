/*
 * Mirrors the desktop consent SDK's state onto the form's objects every frame and passes the
 * player's taps back to it. No choice is kept here: a tap changes only the SDK, and the next
 * Update makes the result visible. Each call looks the SDK up anew, so in a run without one the
 * form stays hidden and taps do nothing.
 */
#include "services/ConsentForm.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/DesktopConsentSdk.h"
#include "platform/ui/Image.h"

namespace {

constexpr const char* kOn = "ui/button_round_green.svg";
constexpr const char* kOff = "ui/button_round_disabled.svg";

void ShowSwitch(const qb::Ref<qb::Image>& image, bool on) {
    qb::Image* img = image.get();
    if (!img) return;
    img->sprite = on ? kOn : kOff;
    // The check mark is the switch's only child; it shows only when on.
    for (qb::Transform* child : img->gameObject().transform().children())
        child->gameObject().SetActive(on);
}

// SetActive is called only on a change, so running this every frame leaves objects already in the
// right state alone.
void Show(const qb::Ref<qb::GameObject>& ref, bool on) {
    if (qb::GameObject* go = ref.get(); go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

qb::DesktopConsentSdk* ConsentForm::Sdk() const {
    return runtime().GetSystem<qb::DesktopConsentSdk>();
}

void ConsentForm::Update() {
    const qb::DesktopConsentSdk* sdk = Sdk();
    using Screen = qb::DesktopConsentSdk::Screen;
    // Without an SDK the screen counts as closed, which hides all three objects and returns before
    // `sdk` is dereferenced.
    const Screen screen = sdk ? sdk->screen() : Screen::Closed;
    Show(form, screen != Screen::Closed);
    Show(firstScreen, screen == Screen::First);
    Show(manageScreen, screen == Screen::Manage);
    if (screen != Screen::Manage) return;
    const auto& draft = sdk->draft();
    // Purposes count from 1 and the switch list from 0: switch 0 shows purposes[1], switch 9 shows
    // purposes[10]. The bound of 10 ignores surplus switches.
    for (size_t i = 0; i < purposeSwitches.size() && i < 10; ++i)
        ShowSwitch(purposeSwitches[i], draft.purposes[i + 1]);
    ShowSwitch(vendorSwitch, draft.vendor);
    ShowSwitch(interestSwitch, draft.legitimateInterest);
}

void ConsentForm::AcceptAll() {
    if (auto* sdk = Sdk()) sdk->AcceptAll();
}

void ConsentForm::RejectAll() {
    if (auto* sdk = Sdk()) sdk->RejectAll();
}

void ConsentForm::ManageOptions() {
    if (auto* sdk = Sdk()) sdk->ManageOptions();
}

void ConsentForm::BackToFirst() {
    if (auto* sdk = Sdk()) sdk->BackToFirst();
}

void ConsentForm::SaveChoices() {
    if (auto* sdk = Sdk()) sdk->SaveChoices();
}

void ConsentForm::TogglePurpose(int purpose) {
    if (auto* sdk = Sdk()) sdk->TogglePurpose(purpose);
}

void ConsentForm::ToggleVendor() {
    if (auto* sdk = Sdk()) sdk->ToggleVendor();
}

void ConsentForm::ToggleInterest() {
    if (auto* sdk = Sdk()) sdk->ToggleLegitimateInterest();
}
