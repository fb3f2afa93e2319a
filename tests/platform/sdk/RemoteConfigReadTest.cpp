#include <gtest/gtest.h>

#include "TestTempFolder.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/DesktopAppServices.h"

namespace {

// The remote configuration file stands for a download: a device without end or a folder
// in its place is refused with the file's name, and the defaults stay.
TEST(DesktopAppServices, ARemoteConfigThatIsNoFileKeepsTheDefaultsAndSaysWhy) {
    qb::test::TempFolder tmp;
    const struct {
        std::filesystem::path file;
        std::string logged;
    } cases[] = {
        {"/dev/zero", "remote config: /dev/zero: larger than the limit of"},
        {tmp.Path(), "remote config: " + tmp.Path().string() + ": is a directory"},
    };
    for (const auto& c : cases) {
        qb::Runtime rt;
        qb::DesktopAppServices services(rt, c.file, true);
        services.SetDefaultsAsync({{"level_ads", "3"}}, [] {});
        services.FetchAsync(0.0, [](qb::AppServices::TaskOutcome) {});
        EXPECT_TRUE(rt.log().Contains(c.logged)) << c.file;
        EXPECT_EQ(services.GetString("level_ads"), "3") << c.file;
    }
}

}  // namespace
