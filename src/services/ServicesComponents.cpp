#include "services/ServicesComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "services/AppLovinInitializer.h"

void RegisterServicesComponents() {
    auto& registry = qb::ComponentRegistry::Global();
    registry.Register<AppLovinInitializer>("AppLovinInitializer")
        .Field("sdkKey", &AppLovinInitializer::sdkKey)
        .Field("noAds", &AppLovinInitializer::noAds)
        .Field("SettingShowCMP", &AppLovinInitializer::SettingShowCMP);
}
