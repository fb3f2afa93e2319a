// The desktop consent SDK: its form is a panel of the game (Accept all, Reject all,
// Manage options with a toggle per TCF purpose, for the ad vendor and for legitimate
// interest), and the choice is written under the IAB TCF v2 keys of the key/value store
// as a certified consent SDK writes them: purpose and vendor strings (vendor 755),
// "IABTCF_AddtlConsent" ("1~2878" when the vendor has consent, "1~" otherwise),
// "IABTCF_gdprApplies" and "IABTCF_PolicyVersion". No TC string is written: the game
// reads only the decoded keys. Whether the information update or the form fails, and
// whether the TCF applies at all, come from the services settings.
#pragma once

#include <array>
#include <string>

#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/SdkCallbacks.h"

namespace qb {

class KeyValueStore;

class DesktopConsentSdk : public ConsentSdk {
  public:
    static constexpr int kPurposes = 10;
    static constexpr int kVendor = 755;
    /// The consent SDK's own record of the information: 0 unknown, 1 required, 2 obtained,
    /// 3 not required.
    static constexpr const char* kStatusKey = "consent_status";

    struct Options {
        bool gdprApplies = true;
        bool updateError = false;
        bool formError = false;
        double latency = 0.3;
    };
    /// What the player picks. Index 0 of `purposes` is unused (purposes count from 1).
    struct Choice {
        std::array<bool, kPurposes + 1> purposes{};
        bool vendor = false;
        bool legitimateInterest = false;
        static Choice AcceptAll();
        static Choice RejectAll();
    };
    enum class Screen { Closed, First, Manage };

    /// `store` must outlive the SDK.
    DesktopConsentSdk(Runtime& rt, KeyValueStore& store, Options options);

    void SetCallbacksOnMainThread(bool on) override { mainThread_ = on; }
    void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion done) override;
    void LoadAndShowConsentFormIfRequired(Completion dismissed) override;
    bool CanRequestAds() const override;
    void Reset() override;
    void ShowPrivacyOptionsForm(Completion dismissed) override;
    void EndFrame() override;

    // The form, for its panel.
    Screen screen() const { return screen_; }
    const Choice& draft() const { return draft_; }
    void AcceptAll() { Decide(Choice::AcceptAll()); }
    void RejectAll() { Decide(Choice::RejectAll()); }
    void ManageOptions() {
        if (screen_ != Screen::Closed) screen_ = Screen::Manage;
    }
    void BackToFirst() {
        if (screen_ == Screen::Manage) screen_ = Screen::First;
    }
    void TogglePurpose(int purpose);
    void ToggleVendor() { draft_.vendor = !draft_.vendor; }
    void ToggleLegitimateInterest() { draft_.legitimateInterest = !draft_.legitimateInterest; }
    void SaveChoices() { Decide(draft_); }
    /// The form closes without a choice (the platform's back action): nothing is written.
    void DismissWithoutChoice();

    /// Writes the TCF keys for a choice (what a decision does), without the form.
    void WriteChoice(const Choice& choice);
    /// Purpose names of TCF v2, 1 to 10.
    static const char* PurposeName(int purpose);

  private:
    void Open(Completion dismissed);
    void Decide(const Choice& choice);
    void Finish();
    int Status() const;

    Runtime& rt_;
    KeyValueStore& store_;
    Options options_;
    SdkCallbacks callbacks_;
    bool mainThread_ = false;
    Screen screen_ = Screen::Closed;
    Choice draft_;
    Completion dismissed_;
};

}  // namespace qb
