// Where the desktop build keeps what it reports: the event tables of the store file, and
// the review flow's store page.
#include "ServicesFixture.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/storage/EventTable.h"
#include "services/RateManager.h"

namespace {

class Reporting : public ServicesFixture {};

TEST_F(Reporting, EventsAndAdRevenueAreAppendedToTheStoreFile) {
    // Must be set before the start, so that the store and its event tables go to a folder the test
    // can open.
    launch.dataDir = (config / "data").string();
    // A close delay of 0 lets the test close the interstitial as soon as the win has shown it.
    Configure(R"({"ads": {"mode": "test", "interstitial": {"latency": 0, "revenue": 0.5},
                          "interstitialCloseAfter": 0}})");
    Start(3);
    ASSERT_TRUE(RunUntil([&] { return Network().IsInterstitialReady(); }, 5.0));
    Win(4.0f);
    ASSERT_TRUE(Network().Close());
    RunFrames(1);

    std::string error;
    // Opens the file a second time while the game still runs, so the rows must have been written
    // by now and not only at exit.
    const auto table = qb::EventTable::Open(config / "data", error);
    ASSERT_TRUE(table) << error;
    std::vector<std::string> names;
    for (const qb::EventTable::Row& row : table->Events())
        names.push_back(row.name);
    EXPECT_EQ(names, Events()) << "every event, in order";
    // The banner of level 3 and the win's interstitial, each to both tables.
    const auto rows = table->Events();
    std::vector<double> values;
    for (const auto& row : rows) {
        if (row.name != "ad_impression") continue;
        const qb::Json parameters = qb::ParseJson(row.parameters, "row");
        EXPECT_EQ(parameters["currency"], "USD");
        values.push_back(parameters["value"].get<double>());
    }
    // In order of showing: the banner comes first with 0.0008, then the interstitial with the 0.5
    // configured above.
    EXPECT_EQ(values, (std::vector<double>{0.0008, 0.5}));
    const auto revenues = table->Revenues();
    // The size is asserted before rows are indexed. Row 1 is the interstitial, after the banner.
    ASSERT_EQ(revenues.size(), 2u);
    EXPECT_EQ(revenues[1].source, "ironsource_sdk");
    EXPECT_EQ(revenues[1].unit, "interstitial");
    EXPECT_DOUBLE_EQ(revenues[1].revenue, 0.5);
}

class Review : public ServicesFixture, public ::testing::WithParamInterface<const char*> {};

// Online the request ends at the store link held by PrefServices. Offline it fails and must not
// open a page.
TEST_P(Review, OpensTheStorePageAndAFailedRequestNothing) {
    const std::string network = GetParam();
    Configure(R"({"network": ")" + network + "\"}");
    Launch();
    ASSERT_NE(RateManager::rate, nullptr);
    RateManager::rate->RequestReviews();
    RunSeconds(0.5);
    if (network == "online") {
        EXPECT_EQ(Links(), std::vector<std::string>{PrefServices::Of(rt)->linkIOSStore});
    } else {
        EXPECT_TRUE(Links().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Network, Review, ::testing::Values("online", "offline"));

}  // namespace
