// Reading the IAB TCF v2 consent strings ("0"/"1" per purpose or vendor, position n for
// purpose or vendor n) that a consent SDK stores, and the two questions the ad manager
// asks of them: may ads be shown, and may they be personalised.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tcf {

/// The vendor whose rights the game's ad network relies on (IAB Global Vendor List).
inline constexpr int kAdVendor = 755;
/// The additional-consent provider whose id in "IABTCF_AddtlConsent" means consent.
inline constexpr std::string_view kAddtlConsentProvider = "2878";

inline constexpr int kBasicConsent[] = {1};
inline constexpr int kPersonalisationConsent[] = {1, 3, 4};
inline constexpr int kConsentOrLegitimateInterest[] = {2, 7, 9, 10};

/// The four TCF strings as read from the store (missing keys read as "").
struct Strings {
    std::string purposeConsents;
    std::string purposeLegitimateInterests;
    std::string vendorConsents;
    std::string vendorLegitimateInterests;
};

/// What the strings allow.
struct Verdict {
    bool vendorConsent = false;
    bool vendorLegitimateInterest = false;
    bool basicConsent = false;            // purpose 1 consented, vendor consented
    bool consentOrInterest = false;       // purposes 2, 7, 9, 10 by consent or interest
    bool personalisationConsent = false;  // purposes 1, 3, 4 consented, vendor consented
    bool canShowAds() const { return basicConsent && consentOrInterest; }
    bool canShowPersonalizedAds() const { return personalisationConsent && consentOrInterest; }
};

/// True when `input` has a "1" at 1-based position `index`; false for positions outside
/// the string (shorter or empty strings, index 0 or below).
bool HasAttribute(std::string_view input, int index);
bool HasConsentFor(std::span<const int> purposes, std::string_view purposeConsent,
                   bool hasVendorConsent);
bool HasConsentOrLegitimateInterestFor(std::span<const int> purposes,
                                       std::string_view purposeConsent, std::string_view purposeLI,
                                       bool hasVendorConsent, bool hasVendorLI);
/// Every rule above applied to one set of strings. Any text is accepted: characters other
/// than "1" simply grant nothing.
Verdict Evaluate(const Strings& strings);
/// "IABTCF_AddtlConsent" counts as consent when the provider id occurs anywhere in it.
bool AddtlConsentGiven(std::string_view addtlConsent);

}  // namespace tcf
