/*
 * Mirrors the desktop ad network's state onto scene objects each frame and passes button presses
 * back to it. `Update` takes one snapshot of what is showing, switches the ad views by its kind,
 * then fills in the texts of the full-screen ad that is up. No ad state is kept here, so the
 * network decides what a press does.
 */
#include "services/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/DesktopAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AppLovinInitializer.h"

namespace {

void Show(const qb::Ref<qb::GameObject>& ref, bool on) {
    // Update asks every frame, so SetActive is called only on a real change; an unset reference is
    // skipped.
    if (qb::GameObject* go = ref.get(); go && go->activeSelf() != on) go->SetActive(on);
}

void SetText(const qb::Ref<qb::Text>& ref, const std::string& text) {
    if (qb::Text* t = ref.get()) t->text = text;
}

}  // namespace

qb::DesktopAdNetwork* AdOverlay::Network() const {
    return runtime().GetSystem<qb::DesktopAdNetwork>();
}

void AdOverlay::Update() {
    const qb::DesktopAdNetwork* network = Network();
    if (!network) return;
    using Kind = qb::DesktopAdNetwork::Kind;
    const qb::DesktopAdNetwork::Showing s = network->showing();
    Show(interstitial, s.kind == Kind::Interstitial);
    Show(rewarded, s.kind == Kind::Rewarded);
    Show(banner,
         network->bannerVisible() && s.kind == Kind::None && !AppLovinInitializer::LevelInPlay());

    if (s.kind == Kind::Interstitial) {
        Show(interstitialClose, s.closeable);
        const double left = network->settings().interstitialCloseAfter - s.seconds;
        // Rounding up keeps the count from reaching 0 early: 2.3 s left reads "Close in 3".
        SetText(interstitialCountdown,
                s.closeable ? "" : "Close in " + std::to_string(static_cast<int>(std::ceil(left))));
    } else if (s.kind == Kind::Rewarded) {
        const double total = network->settings().rewardedSeconds;
        // The bar shows the share played: 10 s in total with 4 s left gives 0.6. A total of 0
        // counts as fully played, which avoids a division by zero.
        if (qb::Image* bar = rewardedProgress.get())
            bar->SetFillAmount(static_cast<float>(total > 0 ? 1.0 - s.secondsLeft / total : 1.0));
        SetText(
            rewardedCountdown,
            s.rewardReached
                ? "Reward earned!"
                : "Reward in " + std::to_string(static_cast<int>(std::ceil(s.secondsLeft))) + " s");
        SetText(rewardedHint, s.rewardReached ? "Close the video to collect your reward."
                                              : "Closing the video now gives no reward.");
    }
}

void AdOverlay::Close() {
    if (qb::DesktopAdNetwork* network = Network()) network->Close();
}

void AdOverlay::ClickBanner() {
    if (qb::DesktopAdNetwork* network = Network()) network->ClickBanner();
}
