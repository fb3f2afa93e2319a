// Any bytes as the four stored TCF strings and the additional-consent string: reading
// them never fails, and no verdict grants more than its parts allow.
#include <string>

#include "FuzzSetup.h"
#include "services/TcfConsent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input is split into five strings at zero bytes.
    std::string parts[5];
    size_t part = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && part < 4) {
            ++part;
        } else {
            parts[part] += static_cast<char>(data[i]);
        }
    }
    const tcf::Strings strings{parts[0], parts[1], parts[2], parts[3]};
    const tcf::Verdict v = tcf::Evaluate(strings);
    // Personalised ads need everything plain ads need.
    if (v.canShowPersonalizedAds() && !v.canShowAds()) __builtin_trap();
    (void)tcf::AddtlConsentGiven(parts[4]);
    for (int index = -2; index < 12; ++index)
        (void)tcf::HasAttribute(parts[0], index);
    return 0;
}
