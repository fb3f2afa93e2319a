/*
 * Runs the consent flow on top of the key/value store, where the status under kStatusKey decides
 * whether a form is needed and whether ads may be requested. An information update sets that
 * status, a form request opens the panel, and a decision writes the TCF keys and marks consent
 * obtained. On an empty store the update must come first, since an unknown status opens no form by
 * itself. Completions are queued and delivered from EndFrame.
 */
#include "platform/sdk/DesktopConsentSdk.h"

#include "platform/core/Runtime.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/storage/KeyValueStore.h"

namespace qb {

namespace {

// These numbers are persisted in the store, so renumbering them would change the meaning of saved
// records. Inside the class the name Status refers to the method.
enum Status { kUnknown = 0, kRequired = 1, kObtained = 2, kNotRequired = 3 };

// Purposes that TCF policy v4 lets a vendor claim by legitimate interest.
constexpr int kInterestPurposes[] = {2, 7, 8, 9, 10};
constexpr int kPolicyVersion = 4;

// Reset deletes exactly these keys and the status, so a key added to WriteChoice belongs here too
// or it would survive a reset.
const char* const kKeys[] = {"IABTCF_PurposeConsents", "IABTCF_PurposeLegitimateInterests",
                             "IABTCF_VendorConsents",  "IABTCF_VendorLegitimateInterests",
                             "IABTCF_AddtlConsent",    "IABTCF_gdprApplies",
                             "IABTCF_PolicyVersion"};

// "0"/"1" per vendor up to the ad vendor, which is the highest id the game works with.
std::string VendorString(bool granted) {
    // Vendor n sits at index n - 1, so vendor 755 is the last of 755 characters.
    std::string s(DesktopConsentSdk::kVendor, '0');
    s.back() = granted ? '1' : '0';
    return s;
}

}  // namespace

DesktopConsentSdk::Choice DesktopConsentSdk::Choice::AcceptAll() {
    Choice c;
    c.purposes.fill(true);
    // fill also set the unused index 0.
    c.purposes[0] = false;
    c.vendor = true;
    c.legitimateInterest = true;
    return c;
}

DesktopConsentSdk::Choice DesktopConsentSdk::Choice::RejectAll() {
    return Choice{};
}

DesktopConsentSdk::DesktopConsentSdk(Runtime& rt, KeyValueStore& store, Options options)
    : rt_(rt), store_(store), options_(options), draft_(Choice::AcceptAll()) {}

int DesktopConsentSdk::Status() const {
    return store_.GetInt(kStatusKey, kUnknown);
}

// The store changes during the call, ahead of done. Both error branches leave it alone, so a
// status from an earlier run still counts when the update fails.
void DesktopConsentSdk::RequestConsentInfoUpdate(bool /*tagForUnderAgeOfConsent*/,
                                                 Completion done) {
    std::optional<FormError> error;
    if (options_.updateError) {
        error = FormError{2, "consent information update failed (services settings)"};
    } else if (!NetworkReachability::Reachable(rt_)) {
        error = FormError{1, "consent information update failed: no internet connection"};
    } else if (!options_.gdprApplies) {
        store_.SetInt(kStatusKey, kNotRequired);
        store_.SetInt("IABTCF_gdprApplies", 0);
    } else if (Status() != kObtained) {
        // An obtained status is kept so the player is not asked again; unknown and not required
        // both become required.
        store_.SetInt(kStatusKey, kRequired);
    }
    callbacks_.Post(options_.latency, [done = std::move(done), error] {
        if (done) done(error);
    });
}

void DesktopConsentSdk::LoadAndShowConsentFormIfRequired(Completion dismissed) {
    if (options_.formError) {
        callbacks_.Post(options_.latency, [dismissed = std::move(dismissed)] {
            if (dismissed)
                dismissed(FormError{3, "consent form failed to load (services settings)"});
        });
        return;
    }
    // Unknown, obtained and not required all complete without an error and without a form.
    if (Status() != kRequired) {
        callbacks_.Post(0.0, [dismissed = std::move(dismissed)] {
            if (dismissed) dismissed(std::nullopt);
        });
        return;
    }
    Open(std::move(dismissed));
}

// Ignores the status, so a player who has already decided can reopen the form and change the
// choice.
void DesktopConsentSdk::ShowPrivacyOptionsForm(Completion dismissed) {
    if (options_.formError) {
        callbacks_.Post(0.0, [dismissed = std::move(dismissed)] {
            if (dismissed)
                dismissed(FormError{3, "consent form failed to load (services settings)"});
        });
        return;
    }
    Open(std::move(dismissed));
}

void DesktopConsentSdk::Open(Completion dismissed) {
    // A second request while the form is up waits on the same form.
    if (screen_ != Screen::Closed) {
        // Chains the callbacks in order of request; the screen and the toggles in progress stay as
        // they are.
        Completion first = std::move(dismissed_);
        dismissed_ = [first = std::move(first),
                      second = std::move(dismissed)](const std::optional<FormError>& e) {
            if (first) first(e);
            if (second) second(e);
        };
        return;
    }
    dismissed_ = std::move(dismissed);
    screen_ = Screen::First;
    // The toggles start from what the player chose last time, or all on.
    const std::string consents = store_.GetString("IABTCF_PurposeConsents", "");
    // Empty means no stored choice. A saved rejection is "0000000000", which is not empty, so it
    // reopens with its toggles off.
    if (consents.empty()) {
        draft_ = Choice::AcceptAll();
    } else {
        draft_ = Choice{};
        // "1010000000" turns on purposes 1 and 3; positions beyond the end of a shorter string
        // count as off.
        for (int p = 1; p <= kPurposes; ++p)
            draft_.purposes[p] = static_cast<int>(consents.size()) >= p && consents[p - 1] == '1';
        const std::string vendors = store_.GetString("IABTCF_VendorConsents", "");
        draft_.vendor = vendors.size() >= kVendor && vendors[kVendor - 1] == '1';
        const std::string interests = store_.GetString("IABTCF_VendorLegitimateInterests", "");
        draft_.legitimateInterest = interests.size() >= kVendor && interests[kVendor - 1] == '1';
    }
}

// Tells whether the question is settled, not whether consent was given: rejecting everything also
// ends as obtained and returns true.
bool DesktopConsentSdk::CanRequestAds() const {
    const int status = Status();
    return status == kObtained || status == kNotRequired;
}

void DesktopConsentSdk::Reset() {
    for (const char* key : kKeys)
        store_.DeleteKey(key);
    store_.DeleteKey(kStatusKey);
}

void DesktopConsentSdk::TogglePurpose(int purpose) {
    if (purpose >= 1 && purpose <= kPurposes) draft_.purposes[purpose] = !draft_.purposes[purpose];
}

// The interest string depends on the legitimate interest toggle alone, not on the purpose toggles:
// when on, it is "0100001111" for purposes 2, 7, 8, 9 and 10.
void DesktopConsentSdk::WriteChoice(const Choice& choice) {
    std::string consents, interests;
    for (int p = 1; p <= kPurposes; ++p) {
        consents += choice.purposes[p] ? '1' : '0';
        bool interest = false;
        for (int q : kInterestPurposes)
            interest = interest || (q == p && choice.legitimateInterest);
        interests += interest ? '1' : '0';
    }
    store_.SetInt("IABTCF_gdprApplies", options_.gdprApplies ? 1 : 0);
    store_.SetInt("IABTCF_PolicyVersion", kPolicyVersion);
    store_.SetString("IABTCF_PurposeConsents", consents);
    store_.SetString("IABTCF_PurposeLegitimateInterests", interests);
    store_.SetString("IABTCF_VendorConsents", VendorString(choice.vendor));
    store_.SetString("IABTCF_VendorLegitimateInterests", VendorString(choice.legitimateInterest));
    store_.SetString("IABTCF_AddtlConsent", choice.vendor ? "1~2878" : "1~");
    store_.SetInt(kStatusKey, kObtained);
}

// A decision arriving after the form has closed is ignored, so it cannot overwrite the stored
// choice.
void DesktopConsentSdk::Decide(const Choice& choice) {
    if (screen_ == Screen::Closed) return;
    WriteChoice(choice);
    Finish();
}

// The status stays as it was, so a required form will be shown again on the next request.
void DesktopConsentSdk::DismissWithoutChoice() {
    if (screen_ == Screen::Closed) return;
    Finish();
}

// Closes the screen before the callback is delivered, so the callback can open the form again. It
// receives no error even when no choice was made; CanRequestAds tells the difference.
void DesktopConsentSdk::Finish() {
    screen_ = Screen::Closed;
    callbacks_.Post(0.0, [dismissed = std::move(dismissed_)] {
        if (dismissed) dismissed(std::nullopt);
    });
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    dismissed_ = nullptr;
}

void DesktopConsentSdk::EndFrame() {
    // Must precede Deliver, which takes due callbacks off the queue.
    if (!mainThread_ && callbacks_.pending() > 0) {
        rt_.log().Error("consent SDK: callbacks were not asked for on the main thread");
        mainThread_ = true;  // said once; the desktop SDK delivers on the main thread anyway
    }
    callbacks_.Deliver(rt_.clock().realtimeSinceStartup);
}

// Entry 0 is a filler so that purposes index the table directly; numbers outside 1 to 10 give "".
const char* DesktopConsentSdk::PurposeName(int purpose) {
    static const char* const kNames[] = {
        "",
        "Store and/or access information on a device",
        "Use limited data to select advertising",
        "Create profiles for personalised advertising",
        "Use profiles to select personalised advertising",
        "Create profiles to personalise content",
        "Use profiles to select personalised content",
        "Measure advertising performance",
        "Measure content performance",
        ("Understand audiences through statistics or combinations of data from different "
         "sources"),
        "Develop and improve services"};
    return purpose >= 1 && purpose <= kPurposes ? kNames[purpose] : "";
}

}  // namespace qb
