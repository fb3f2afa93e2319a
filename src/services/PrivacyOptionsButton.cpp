/*
 * Forwards the button press to the live ads initializer; without one the press does nothing.
 */
#include "services/PrivacyOptionsButton.h"

#include "services/AppLovinInitializer.h"

void PrivacyOptionsButton::Open() {
    if (AppLovinInitializer* ads = AppLovinInitializer::instance) ads->ShowPrivacyOptions();
}
