/*
 * Checks how stored consent strings turn into two answers: whether ads may be shown, and whether
 * they may be personalised. Bits builds strings of 0s and 1s, the table of cases pairs four
 * strings with the expected answers, and one parameterised test runs tcf::Evaluate over each row.
 * Two plain tests call the single-position lookup and the additional-consent check directly.
 */
#include "services/TcfConsent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "1" at the given 1-based positions of a string of `length` characters, "0" elsewhere.
std::string Bits(std::initializer_list<int> ones, size_t length = 10) {
    // Positions must lie in 1 to `length`, since the write below is not range-checked. Bits({2},
    // 3) gives "010".
    std::string s(length, '0');
    for (int p : ones)
        s[static_cast<size_t>(p) - 1] = '1';
    return s;
}

// 754 zeros and then a 1: the shortest string that can hold position 755.
const std::string kVendor = Bits({755}, 755);

struct TcfCase {
    const char* what;
    // In order: purposes consented, purposes by legitimate interest, vendors consented, vendors by
    // legitimate interest.
    tcf::Strings strings;
    bool ads;
    bool personalised;
};

class Tcf : public ::testing::TestWithParam<TcfCase> {};

TEST_P(Tcf, DecidesAdsAndPersonalisedAds) {
    const TcfCase& c = GetParam();
    const tcf::Verdict v = tcf::Evaluate(c.strings);
    EXPECT_EQ(v.canShowAds(), c.ads) << c.what;
    EXPECT_EQ(v.canShowPersonalizedAds(), c.personalised) << c.what;
}

// In the 754-character row vendor 755 still has its interest bit and every purpose has both bits,
// yet ads are refused: interest does not replace the vendor's consent. In the last row only
// purpose 2 is missing, its character being an x.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tcf,
    ::testing::Values(TcfCase{"every purpose consented",
                              {Bits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "", kVendor, kVendor},
                              true,
                              true},
                      TcfCase{"purpose 1 only", {Bits({1}), "", kVendor, kVendor}, false, false},
                      TcfCase{"1, 3, 4 consented, 2, 7, 9, 10 by legitimate interest",
                              {Bits({1, 3, 4}), Bits({2, 7, 9, 10}), kVendor, kVendor},
                              true,
                              true},
                      TcfCase{"not 3 and 4: ads but not personalised",
                              {Bits({1, 2, 7, 9, 10}), "", kVendor, kVendor},
                              true,
                              false},
                      TcfCase{
                          "a 754-character vendor string leaves vendor 755 out",
                          {Bits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                           Bits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), std::string(754, '1'), kVendor},
                          false,
                          false},
                      TcfCase{"interest without the vendor's interest counts for nothing",
                              {Bits({1, 3, 4}), Bits({2, 7, 9, 10}), kVendor, Bits({754}, 755)},
                              false,
                              false},
                      TcfCase{"nothing stored", {"", "", "", ""}, false, false},
                      TcfCase{"characters other than 1 grant nothing",
                              {"1x11111111", "", kVendor, kVendor},
                              false,
                              false}));

TEST(Tcf, HasAttributeCountsFromOneAndRefusesPositionsOutsideTheString) {
    EXPECT_TRUE(tcf::HasAttribute("01", 2));
    EXPECT_FALSE(tcf::HasAttribute("01", 1));
    EXPECT_FALSE(tcf::HasAttribute("01", 3));
    EXPECT_FALSE(tcf::HasAttribute("1", 0));
    EXPECT_FALSE(tcf::HasAttribute("1", -1));
    EXPECT_FALSE(tcf::HasAttribute("", 1));
}

TEST(Tcf, AdditionalConsentIsASubstringTestForProvider2878) {
    EXPECT_TRUE(tcf::AddtlConsentGiven("1~2878"));
    EXPECT_TRUE(tcf::AddtlConsentGiven("2~89.2878.3001~dv."));
    // Without its dot this would read 287878, which contains 2878, so the separator has to count.
    EXPECT_FALSE(tcf::AddtlConsentGiven("1~287.878"));
    EXPECT_FALSE(tcf::AddtlConsentGiven(""));
}

}  // namespace
