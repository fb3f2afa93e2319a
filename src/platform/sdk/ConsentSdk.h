// What the game asks of a consent-management SDK: update the consent information, show
// the consent form when one is required, say whether ads may be requested, reset, and
// reopen the form from the privacy options. The SDK writes the player's choices under
// the IAB TCF v2 keys of the key/value store. On a phone this wraps the SDK; the desktop
// build ships DesktopConsentSdk. Completions arrive on the main thread once
// SetCallbacksOnMainThread(true) has been called.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"

namespace qb {

class Runtime;

struct FormError {
    int code = 0;
    std::string message;
};

class ConsentSdk : public EngineSystem {
  public:
    using Completion = std::function<void(const std::optional<FormError>&)>;

    static ConsentSdk* Of(const Runtime& rt);

    virtual void SetCallbacksOnMainThread(bool on) = 0;
    virtual void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion done) = 0;
    /// Shows the form when the information says one is required; `dismissed` runs when
    /// it closes (at once when none was required).
    virtual void LoadAndShowConsentFormIfRequired(Completion dismissed) = 0;
    virtual bool CanRequestAds() const = 0;
    /// Forgets the stored consent information (the TCF keys included).
    virtual void Reset() = 0;
    /// The form again, whatever the information says, so the player can change a choice.
    virtual void ShowPrivacyOptionsForm(Completion dismissed) = 0;
};

}  // namespace qb
