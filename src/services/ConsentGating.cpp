// The consent gating of the ad manager: the TCF tests on the stored consent strings, the
// start-up consent flow and the asking again.
#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/sdk/AdMediation.h"
#include "platform/sdk/ConsentSdk.h"
#include "progress/PrefServices.h"
#include "services/AdRequestRecord.h"
#include "services/AppLovinInitializer.h"
#include "services/TcfConsent.h"

namespace {

std::string Flag(bool b) {
    return b ? "True" : "False";
}

// Gives the same default whether the key is absent or the run has no preference service, so the
// tests below need no null check of their own.
std::string StoredString(const qb::Runtime& rt, const char* key) {
    PrefServices* services = PrefServices::Of(rt);
    return services ? services->store().GetString(key, "") : std::string();
}

}  // namespace

bool AppLovinInitializer::HasAttribute(const std::string& input, int index) {
    return tcf::HasAttribute(input, index);
}

bool AppLovinInitializer::HasConsentFor(const std::vector<int>& purposes,
                                        const std::string& purposeConsent, bool hasVendorConsent) {
    return tcf::HasConsentFor(purposes, purposeConsent, hasVendorConsent);
}

bool AppLovinInitializer::HasConsentOrLegitimateInterestFor(const std::vector<int>& purposes,
                                                            const std::string& purposeConsent,
                                                            const std::string& purposeLI,
                                                            bool hasVendorConsent,
                                                            bool hasVendorLI) {
    return tcf::HasConsentOrLegitimateInterestFor(purposes, purposeConsent, purposeLI,
                                                  hasVendorConsent, hasVendorLI);
}

// Reads the four strings afresh on each call, so a choice stored since the last call counts at
// once. The whole verdict is worked out either way; `personalised` only selects which part of it
// is logged and returned.
bool AppLovinInitializer::CheckTcf(const char* prefix, bool personalised) const {
    const qb::Runtime& rt = runtime();
    tcf::Strings s;
    s.purposeConsents = StoredString(rt, "IABTCF_PurposeConsents");
    s.vendorConsents = StoredString(rt, "IABTCF_VendorConsents");
    s.vendorLegitimateInterests = StoredString(rt, "IABTCF_VendorLegitimateInterests");
    s.purposeLegitimateInterests = StoredString(rt, "IABTCF_PurposeLegitimateInterests");
    const tcf::Verdict v = tcf::Evaluate(s);
    qb::Log& log = runtime().log();
#ifndef NDEBUG
    // The raw strings say what the player chose; only a debug build writes them out.
    log.Error(std::string(prefix) + " purposeConsent: " + s.purposeConsents);
    log.Error(std::string(prefix) + " vendorConsent: " + s.vendorConsents);
    log.Error(std::string(prefix) + " vendorLI: " + s.vendorLegitimateInterests);
    log.Error(std::string(prefix) + " purposeLI: " + s.purposeLegitimateInterests);
#endif
    // Unlike the raw strings above, these derived flags are logged in release builds too.
    log.Error(std::string(prefix) + " hasVendorConsent: " + Flag(v.vendorConsent) +
              " hasVendorLI: " + Flag(v.vendorLegitimateInterest));
    log.Error(std::string(prefix) +
              " HasConsentFor: " + Flag(personalised ? v.personalisationConsent : v.basicConsent) +
              " HasConsentOrLegitimateInterestFor: " + Flag(v.consentOrInterest));
    return personalised ? v.canShowPersonalizedAds() : v.canShowAds();
}

bool AppLovinInitializer::CanShowAds() const {
    return CheckTcf("CMP:", false);
}

bool AppLovinInitializer::CanShowPersonalizedAds() const {
    return CheckTcf("CMP:VIP", true);
}

// The result is what the mediation SDK is told through SetConsent. It plays no part in deciding
// whether the player is asked; CanShowAds and CanShowPersonalizedAds do that.
bool AppLovinInitializer::isCMPConsent() const {
    const std::string myConsent = StoredString(runtime(), "IABTCF_AddtlConsent");
#ifndef NDEBUG
    runtime().log().Info("isCMPConsent: myConsent :" + myConsent);
#endif
    if (!tcf::AddtlConsentGiven(myConsent)) return false;
    runtime().log().Info("isCMPConsent: OK");
    return true;
}

// A missing key reads as 0, so the answer is false until a value of 1 has been stored.
bool AppLovinInitializer::IsGDPR() const {
    PrefServices* services = PrefServices::Of(runtime());
    return services && services->store().GetInt("IABTCF_gdprApplies", 0) == 1;
}

// A plain search of the remote list. With the default list {-1} no level from 0 upwards matches,
// so no such level asks again.
bool AppLovinInitializer::isCheckLevel_With_CMP_Firebase(int level) const {
    return std::find(SettingShowCMP.begin(), SettingShowCMP.end(), level) != SettingShowCMP.end();
}

// Has three ways through. Consent settled earlier goes straight to loading; stored strings that
// already allow ads settle it now and then load; otherwise an update is requested and the method
// returns, leaving the loading to OnConsentInfoUpdated and the form's dismissal handler.
void AppLovinInitializer::StarCMP_Admod() {
    qb::LogInfo("CMP: START");
    if (!CMP_ACCEPT()) {
        // Both tests run up front, so both write their log lines. Ads allowed without
        // personalisation, for example purpose 1 consented but not 3 and 4, ends the same way as
        // both allowed; only the START 01 or START 02 message differs.
        const bool ads = CanShowAds();
        const bool personalised = CanShowPersonalizedAds();
        if (ads && personalised) {
            qb::LogInfo("CMP: START 01");
        } else if (ads) {
            qb::LogInfo("CMP: START 02");
        } else {
            qb::LogInfo("CMP: requesting a consent information update");
            if (qb::ConsentSdk* consent = qb::ConsentSdk::Of(runtime())) {
                // The answer may arrive after this object is gone, so the callback holds a Ref and
                // tests it instead of capturing `this`.
                const qb::Ref<AppLovinInitializer> self(this);
                consent->RequestConsentInfoUpdate(false,
                                                  [self](const std::optional<qb::FormError>& e) {
                                                      if (self) self->OnConsentInfoUpdated(e);
                                                  });
            }
            return;
        }
        // The consent flag is handed over before InitLoadAds, so the mediation SDK has it when the
        // first ads are requested.
        if (qb::AdMediation* sdk = qb::AdMediation::Of(runtime())) sdk->SetConsent(isCMPConsent());
        SetCMP_ACCEPT(true);
    }
    InitLoadAds();
}

// Second step of the asking, shared by StarCMP_Admod and ResetCMP_Admod. An update that ended in
// an error finishes the flow here, without a form.
void AppLovinInitializer::OnConsentInfoUpdated(const std::optional<qb::FormError>& consentError) {
    if (consentError) {
        qb::LogError("CMP: consent information update failed: " + consentError->message);
        SetCMP_ACCEPT(true);
        InitLoadAds();
        return;
    }
    qb::ConsentSdk* consent = qb::ConsentSdk::Of(runtime());
    if (!consent) return;
    ShowConsentForm(false);
}

// Last step of the asking, also entered directly by ShowPrivacyOptions, which skips the
// information update. Both kinds of form share one dismissal handler, so a choice made in the
// settings is passed on in the same way as one made at start-up.
void AppLovinInitializer::ShowConsentForm(bool privacyOptions) {
    qb::ConsentSdk* consent = qb::ConsentSdk::Of(runtime());
    if (!consent) return;
    const qb::Ref<AppLovinInitializer> self(this);
    auto dismissed = [self](const std::optional<qb::FormError>& formError) {
        // The form may be dismissed after the manager is gone, so `self` is tested before anything
        // else. The consent SDK is then looked up again through the manager's runtime instead of
        // being captured as a raw pointer.
        AppLovinInitializer* ads = self.get();
        if (!ads) return;
        qb::ConsentSdk* sdk = qb::ConsentSdk::Of(ads->runtime());
        if (formError) {
            ads->InitLoadAds();
            ads->SetCMP_ACCEPT(true);
            qb::LogError("CMP: consent form error: " + formError->message);
        } else if (sdk && sdk->CanRequestAds()) {
            qb::LogInfo("CMP: START 03");
            // The mediation SDK hears the choice just made, so a refusal is passed on.
            if (qb::AdMediation* mediation = qb::AdMediation::Of(ads->runtime()))
                mediation->SetConsent(ads->isCMPConsent());
            ads->SetCMP_ACCEPT(true);
            // Can be reached again in the same run, after a reset or from the privacy options;
            // InitLoadAds subscribes the notifications only once.
            ads->InitLoadAds();
        }
    };
    if (privacyOptions) {
        consent->ShowPrivacyOptionsForm(std::move(dismissed));
    } else {
        consent->LoadAndShowConsentFormIfRequired(std::move(dismissed));
    }
}

// The reset must come before the request, so that the update starts from forgotten consent. From
// there the path is the same as at start-up, through OnConsentInfoUpdated to the form.
void AppLovinInitializer::ResetCMP_Admod() {
    qb::ConsentSdk* consent = qb::ConsentSdk::Of(runtime());
    if (!consent) return;
    consent->Reset();
    const qb::Ref<AppLovinInitializer> self(this);
    consent->RequestConsentInfoUpdate(false, [self](const std::optional<qb::FormError>& e) {
        if (self) self->OnConsentInfoUpdated(e);
    });
}

// A player who allowed ads but refused personalised ones is asked again too. When the first test
// fails the second is not run, so its log lines are missing.
void AppLovinInitializer::CheckReloadCMP() {
    if (!(CanShowAds() && CanShowPersonalizedAds())) ResetCMP_Admod();
}

void AppLovinInitializer::CheckReloadCMP_With_Level(int level,
                                                    std::function<void(bool)> actionResult) {
    // The win sequence asks this in place of an interstitial while consent is open.
    if (AdRequestRecord* record = AdRequestRecord::Of(runtime()))
        record->Add("interstitial", "blocked by consent", qb::Time().time);
    if (CanShowAds() && CanShowPersonalizedAds()) return;
    if (!isCheckLevel_With_CMP_Firebase(level)) {
        if (actionResult) actionResult(false);
        return;
    }
    // The callback runs before the reset, so the caller knows that consent is being asked again
    // before a form can open. With SettingShowCMP {5, 10} and consent still open, level 7 reports
    // false and resets nothing, while level 10 reports true and then resets.
    if (actionResult) actionResult(true);
    ResetCMP_Admod();
}

void AppLovinInitializer::ShowPrivacyOptions() {
    ShowConsentForm(true);
}
