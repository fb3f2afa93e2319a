/*
 * Answers consent questions from position-coded strings without keeping any state. Evaluate first
 * reads the two vendor flags, then passes them with the purpose strings to the two list checks,
 * and all of these end in HasAttribute. An empty string therefore grants nothing.
 */
#include "services/TcfConsent.h"

#include <algorithm>

namespace tcf {

bool HasAttribute(std::string_view input, int index) {
    // The test for index < 1 comes first, so the casts never see a negative number. With "101",
    // index 3 reads input[2] and is true, while index 4 is past the end and false.
    if (index < 1 || input.size() < static_cast<size_t>(index)) return false;
    return input[static_cast<size_t>(index) - 1] == '1';
}

bool HasConsentFor(std::span<const int> purposes, std::string_view purposeConsent,
                   bool hasVendorConsent) {
    return hasVendorConsent && std::all_of(purposes.begin(), purposes.end(),
                                           [&](int p) { return HasAttribute(purposeConsent, p); });
}

bool HasConsentOrLegitimateInterestFor(std::span<const int> purposes,
                                       std::string_view purposeConsent, std::string_view purposeLI,
                                       bool hasVendorConsent, bool hasVendorLI) {
    // Each purpose is settled by itself, so one may rest on legitimate interest and the next on
    // consent.
    return std::all_of(purposes.begin(), purposes.end(), [&](int p) {
        return (hasVendorLI && HasAttribute(purposeLI, p)) ||
               (hasVendorConsent && HasAttribute(purposeConsent, p));
    });
}

Verdict Evaluate(const Strings& s) {
    Verdict v;
    v.vendorConsent = HasAttribute(s.vendorConsents, kAdVendor);
    v.vendorLegitimateInterest = HasAttribute(s.vendorLegitimateInterests, kAdVendor);
    v.basicConsent = HasConsentFor(kBasicConsent, s.purposeConsents, v.vendorConsent);
    v.personalisationConsent =
        HasConsentFor(kPersonalisationConsent, s.purposeConsents, v.vendorConsent);
    v.consentOrInterest = HasConsentOrLegitimateInterestFor(
        kConsentOrLegitimateInterest, s.purposeConsents, s.purposeLegitimateInterests,
        v.vendorConsent, v.vendorLegitimateInterest);
    return v;
}

bool AddtlConsentGiven(std::string_view addtlConsent) {
    return addtlConsent.find(kAddtlConsentProvider) != std::string_view::npos;
}

}  // namespace tcf
