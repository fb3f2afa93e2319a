#include "services/ServicesComponents.h"

#include <functional>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdOverlay.h"
#include "services/AppLovinInitializer.h"
#include "services/ConsentForm.h"
#include "services/CrashlyticsInit.h"
#include "services/PrivacyOptionsButton.h"
#include "services/RateManager.h"
#include "services/WaitForInters.h"

void RegisterServicesComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    registry.Register<AppLovinInitializer>("AppLovinInitializer")
        .Field("sdkKey", &AppLovinInitializer::sdkKey)
        .Field("noAds", &AppLovinInitializer::noAds)
        .Field("SettingShowCMP", &AppLovinInitializer::SettingShowCMP);
    registry.Register<WaitForInters>("WaitForInters").Field("desTime", &WaitForInters::desTime);
    registry.Register<CrashlyticsInit>("CrashlyticsInit");
    registry.Register<RateManager>("RateManager");
    registry.Register<PrivacyOptionsButton>("PrivacyOptionsButton")
        .Action("Open", &PrivacyOptionsButton::Open);

    auto form = registry.Register<ConsentForm>("ConsentForm");
    form.Field("form", &ConsentForm::form)
        .Field("firstScreen", &ConsentForm::firstScreen)
        .Field("manageScreen", &ConsentForm::manageScreen)
        .Field("purposeSwitches", &ConsentForm::purposeSwitches)
        .Field("vendorSwitch", &ConsentForm::vendorSwitch)
        .Field("interestSwitch", &ConsentForm::interestSwitch)
        .Action("AcceptAll", &ConsentForm::AcceptAll)
        .Action("RejectAll", &ConsentForm::RejectAll)
        .Action("ManageOptions", &ConsentForm::ManageOptions)
        .Action("BackToFirst", &ConsentForm::BackToFirst)
        .Action("SaveChoices", &ConsentForm::SaveChoices)
        .Action("ToggleVendor", &ConsentForm::ToggleVendor)
        .Action("ToggleInterest", &ConsentForm::ToggleInterest);
    for (int purpose = 1; purpose <= 10; ++purpose) {
        form.Action("TogglePurpose" + std::to_string(purpose),
                    std::function<void(ConsentForm&)>(
                        [purpose](ConsentForm& f) { f.TogglePurpose(purpose); }));
    }

    registry.Register<AdOverlay>("AdOverlay")
        .Field("banner", &AdOverlay::banner)
        .Field("interstitial", &AdOverlay::interstitial)
        .Field("interstitialClose", &AdOverlay::interstitialClose)
        .Field("interstitialCountdown", &AdOverlay::interstitialCountdown)
        .Field("rewarded", &AdOverlay::rewarded)
        .Field("rewardedCountdown", &AdOverlay::rewardedCountdown)
        .Field("rewardedProgress", &AdOverlay::rewardedProgress)
        .Field("rewardedHint", &AdOverlay::rewardedHint)
        .Action("Close", &AdOverlay::Close)
        .Action("ClickBanner", &AdOverlay::ClickBanner);
}
