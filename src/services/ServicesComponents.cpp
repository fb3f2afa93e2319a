/*
 * Enters four service components in the global registry under the strings given here and binds the
 * members that designer data may set by name.
 */
#include "services/ServicesComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "services/AppLovinInitializer.h"
#include "services/CrashlyticsInit.h"
#include "services/RateManager.h"
#include "services/WaitForInters.h"

void RegisterServicesComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    registry.Register<AppLovinInitializer>("AppLovinInitializer")
        .Field("sdkKey", &AppLovinInitializer::sdkKey)
        .Field("noAds", &AppLovinInitializer::noAds)
        .Field("SettingShowCMP", &AppLovinInitializer::SettingShowCMP);
    // Only the length of the cooldown is a designer field; `startingTime` and `ready` are running
    // state and stay unregistered.
    registry.Register<WaitForInters>("WaitForInters").Field("desTime", &WaitForInters::desTime);
    registry.Register<CrashlyticsInit>("CrashlyticsInit");
    registry.Register<RateManager>("RateManager");
}
