// The consent SDK's form on desktop (assets/ui/ConsentForm.json): a first screen with
// "Accept all" and "Reject all" side by side, and "Manage options" with a switch per TCF
// purpose, for the ad vendor and for legitimate interest. It shows what the desktop
// consent SDK says is open and hands the player's taps to it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace qb {
class DesktopConsentSdk;
class GameObject;
class Image;
}  // namespace qb

class ConsentForm : public qb::Component {
  public:
    qb::Ref<qb::GameObject> form;          // the board, shade included
    qb::Ref<qb::GameObject> firstScreen;   // text and the three choices
    qb::Ref<qb::GameObject> manageScreen;  // the switches
    /// Switches of purposes 1 to 10, in order, then the vendor's and legitimate interest's.
    std::vector<qb::Ref<qb::Image>> purposeSwitches;
    qb::Ref<qb::Image> vendorSwitch;
    qb::Ref<qb::Image> interestSwitch;

    /// Every frame: shows the screen the SDK has open and the switches' states.
    void Update() override;

    void AcceptAll();
    void RejectAll();
    void ManageOptions();
    void BackToFirst();
    void SaveChoices();
    void TogglePurpose(int purpose);
    void ToggleVendor();
    void ToggleInterest();

  private:
    qb::DesktopConsentSdk* Sdk() const;
};
