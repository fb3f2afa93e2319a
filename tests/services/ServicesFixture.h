// A run of the real game with services settings and remote configuration of the test's
// own, written to a temporary folder. The desktop SDKs answer at frame ends, so the
// helpers run frames until something has happened.
#pragma once

#include <fstream>
#include <string>

#include "level/LevelFixture.h"
#include "platform/sdk/DesktopAdNetwork.h"
#include "platform/sdk/DesktopConsentSdk.h"
#include "services/AdRequestRecord.h"
#include "services/AppLovinInitializer.h"

class ServicesFixture : public LevelFixture {
  public:
    /// Test ads that load at once and fill; an interstitial closeable at once.
    static constexpr const char* kInstantAds =
        R"({"ads": {"mode": "test", "interstitial": {"latency": 0}, "rewarded": {"latency": 0},
                    "banner": {"latency": 0}, "interstitialCloseAfter": 0, "rewardedSeconds": 10},
            "consent": {"latency": 0}})";

  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        config = configFolder_.Path();
    }

    /// The run reads these files (an empty text: none, so the headless default).
    void Configure(const std::string& services, const std::string& remote = "") {
        if (!services.empty()) {
            std::ofstream(config / "services.json") << services;
            launch.servicesFile = (config / "services.json").string();
        }
        if (!remote.empty()) {
            std::ofstream(config / "remote.json") << remote;
            launch.remoteConfigFile = (config / "remote.json").string();
        }
    }
    /// Remote values that switch gating on, asking again on the listed levels.
    static std::string GatingOn(const std::string& levels = "-1", const char* fetch = "success") {
        return std::string(R"({"values": {"CMP_ENABLED": 1, "LEVEL_CMP": ")") + levels +
               R"("}, "fetch": ")" + fetch + R"(", "latency": 0})";
    }

    /// Installs the game and runs the menu scene for `seconds`, by default long enough
    /// for start-up to settle.
    void Launch(const std::function<void(qb::KeyValueStore&)>& seed = {}, double seconds = 1.0) {
        if (std::filesystem::is_empty(dir)) WriteLayouts();
        qb::LaunchOptions options = launch;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(content::InstallGame(rt, options, report, hooks, error)) << error;
        if (seed) seed(Store());
        rt.scenes().LoadScene(rt, content::LaunchScene(options));
        RunSeconds(seconds);
    }

    AppLovinInitializer& Ads() { return *AppLovinInitializer::instance; }
    qb::DesktopAdNetwork& Network() { return *rt.GetSystem<qb::DesktopAdNetwork>(); }
    qb::DesktopConsentSdk& Consent() { return *rt.GetSystem<qb::DesktopConsentSdk>(); }
    bool FormOpen() { return Consent().screen() != qb::DesktopConsentSdk::Screen::Closed; }
    /// Outcomes of the ad requests of one kind, in order.
    std::vector<std::string> Outcomes(const std::string& kind) {
        std::vector<std::string> out;
        for (const auto& r : AdRequestRecord::Of(rt)->requests())
            if (r.kind == kind) out.push_back(r.outcome);
        return out;
    }
    int CountEvents(const std::string& name) {
        const auto events = Events();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    qb::test::TempFolder configFolder_;
    std::filesystem::path config;
};
