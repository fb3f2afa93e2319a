// The texts the remote configuration brings: the LEVEL_CMP list, the desktop source file
// and the desktop services settings, including what a malformed one leaves in place.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/DesktopServicesSettings.h"
#include "platform/sdk/RemoteConfigFile.h"
#include "services/LevelCmpList.h"

namespace {

// No value in levels means that the text must be refused as a whole, not cut down to its good
// entries.
struct ListCase {
    const char* text;
    std::optional<std::vector<int>> levels;
};

class LevelCmp : public ::testing::TestWithParam<ListCase> {};

TEST_P(LevelCmp, ParsesCommaSeparatedLevels) {
    const ListCase& c = GetParam();
    std::string why;
    EXPECT_EQ(ParseLevelCmp(c.text, &why), c.levels) << c.text;
    // The reason is filled exactly when parsing fails, so a caller can rely on either.
    EXPECT_EQ(why.empty(), c.levels.has_value()) << why;
}

// One sign is allowed, so "+5" is read and "+-5" is not. The last two cases sit at the limits of a
// 32-bit int: 2147483648 is one too large, while -2147483648 is the smallest that fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCmp,
    ::testing::Values(ListCase{"-1", std::vector<int>{-1}},
                      ListCase{" 3 , 7 ,\t12 ", std::vector<int>{3, 7, 12}},
                      ListCase{"+5,10", std::vector<int>{5, 10}},
                      ListCase{"5,", std::nullopt},  // the empty entry after the comma
                      ListCase{"", std::nullopt}, ListCase{"5,,10", std::nullopt},
                      ListCase{"five", std::nullopt}, ListCase{"5x", std::nullopt},
                      ListCase{"+-5", std::nullopt}, ListCase{"2147483648", std::nullopt},
                      ListCase{"-2147483648", std::vector<int>{-2147483648}}));

// JSON numbers and booleans arrive as the text they have in the file, so the integer 1 becomes "1"
// and true becomes "true".
TEST(RemoteConfigFile, ReadsValuesAsTextAndTheFetchOutcome) {
    std::vector<std::string> errors;
    const qb::RemoteConfigFile f = qb::ParseRemoteConfigFile(
        R"({"values": {"CMP_ENABLED": 1, "LEVEL_CMP": "5,10", "RATIO": 2.5, "ON": true},
            "fetch": "throttled", "latency": 2})",
        "rc.json", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(f.values.at("CMP_ENABLED"), "1");
    EXPECT_EQ(f.values.at("LEVEL_CMP"), "5,10");
    EXPECT_EQ(f.values.at("RATIO"), "2.5");
    EXPECT_EQ(f.values.at("ON"), "true");
    EXPECT_EQ(f.fetch, qb::RemoteConfigFile::Fetch::Throttled);
    EXPECT_DOUBLE_EQ(f.latency, 2.0);
}

struct MalformedCase {
    const char* text;
    const char* message;  // part of the one error expected
    size_t values;        // values still served
};

class MalformedRemoteConfig : public ::testing::TestWithParam<MalformedCase> {};

// Each text has one mistake and must give exactly one error, which starts with the file name and
// says where the mistake is.
TEST_P(MalformedRemoteConfig, KeepsTheDefaultsAndSaysWhere) {
    const MalformedCase& c = GetParam();
    std::vector<std::string> errors;
    const qb::RemoteConfigFile f = qb::ParseRemoteConfigFile(c.text, "rc.json", errors);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(errors[0].rfind("rc.json", 0), 0u) << errors[0];
    EXPECT_EQ(f.values.size(), c.values);
    // Success is the default outcome; the unknown word "maybe" falls back to it too.
    EXPECT_EQ(f.fetch, qb::RemoteConfigFile::Fetch::Success);
}

// The size of the loss depends on the place of the mistake. A missing brace loses every value, a
// bad entry loses only itself, and a bad fetch field leaves the values alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRemoteConfig,
    ::testing::Values(MalformedCase{R"({"values": {"CMP_ENABLED": 1})", "parse error", 0},
                      MalformedCase{"[1, 2]", "expected an object", 0},
                      MalformedCase{R"({"values": [1]})", "/values", 0},
                      MalformedCase{R"({"values": {"CMP_ENABLED": [1], "LEVEL_CMP": "5"}})",
                                    "/values/CMP_ENABLED", 1},
                      MalformedCase{R"({"values": {"LEVEL_CMP": null}})", "/values/LEVEL_CMP", 0},
                      MalformedCase{R"({"values": {"A": "1"}, "fetch": "maybe"})", "/fetch", 1},
                      MalformedCase{R"({"valeus": {}})", "unknown field 'valeus'", 0}));

// Two bad values in one file give two errors, in the order of the text, and reading goes on after
// each.
TEST(DesktopServicesSettings, AMalformedValueKeepsItsDefaultAndTheRestIsRead) {
    std::vector<std::string> errors;
    const qb::DesktopServicesSettings s = qb::ParseDesktopServicesSettings(
        R"({"ads": {"mode": "sometimes", "interstitial": {"latency": -1, "noFill": true}},
            "network": "offline"})",
        "services.json", errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("/ads/mode"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("/ads/interstitial/latency"), std::string::npos) << errors[1];
    EXPECT_EQ(s.mode, qb::DesktopServicesSettings::AdMode::Off);
    // Compared with a fresh settings object, so the test holds whatever the default is.
    EXPECT_DOUBLE_EQ(s.interstitial.latency, qb::DesktopServicesSettings{}.interstitial.latency);
    // noFill stands beside the bad latency in the same object and is still read.
    EXPECT_TRUE(s.interstitial.noFill);
    EXPECT_FALSE(s.online);
}

}  // namespace
