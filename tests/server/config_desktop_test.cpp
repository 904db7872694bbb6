/*
 * Runs the game's desktop configuration services inside a real engine, against a local
 * configuration server loaded with the records from the source tree. The settings file supplies
 * key, resource and versions, the services are wired into two components, and frames are run until
 * both have what they need. The test runs once per route: online has to query the server, and
 * offline has to reach the same app data without a query.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ads/APIHelper.h"
#include "ads/CrossPromotionController.h"
#include "ads/Settings.h"
#include "app/ConfigServices.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "support/ConfigServiceProcess.h"

namespace wp {

// Found beside the type, so outside this file's own namespace.
void PrintTo(NetworkRoute route, std::ostream* os) {
    *os << (route == NetworkRoute::Online ? "Online" : "Offline");
}

namespace {

// The game's own settings, shipped copy and desktop services against the
// server holding the records it ships with (server/config).
class DesktopConfig : public ::testing::TestWithParam<NetworkRoute> {};

TEST_P(DesktopConfig, ShippedSettingsAndCopyWorkWithTheService) {
    if (!test::ConfigServiceProcess::Available()) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    std::filesystem::path src(WP_SOURCE_DIR);
    auto settings = Settings::Load((src / "assets" / "settings.json").string());
    ASSERT_TRUE(settings.has_value());
    test::ConfigServiceProcess service;
    std::filesystem::path records = src / "server" / "config" / "whiskerpop-desktop-01";
    ASSERT_TRUE(service.Start(settings->Get("config_key"), "whiskerpop-desktop-01", records / "config.json",
                              records / "apps.json"));

    // The process id keeps the data folders of test runs going on at the same time apart.
    auto data = std::filesystem::temp_directory_path() / ("desktop_config_" + std::to_string(::getpid()));
    ConfigServices services({settings->Get("config_key"), service.BaseAddress(),
                             settings->Get("config_resource"), settings->GetInt("sdk_version", 1),
                             settings->Get("package_name"), settings->Get("version"), GetParam(), data,
                             src / "assets"});
    // Created before the engine and read after the engine is gone, so the lines written at startup
    // and shutdown are checked as well.
    CaptureSink log;
    {
        Engine engine;
        APIHelper& api = engine.PersistentRoot().CreateChild("APIHelper").AddComponent<APIHelper>();
        // Both components are given their services before Awaken, so they have them when the
        // engine wakes them.
        services.Wire(api);
        CrossPromotionController& promo =
            engine.ScreenRoot().CreateChild("CrossPromotion").AddComponent<CrossPromotionController>();
        services.Wire(promo);
        engine.Awaken();
        bool online = GetParam() == NetworkRoute::Online;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Offline does not wait for the cross promotion, which is only required to be ready
        // online.
        auto settled = [&] {
            return api.apiInfor && api.isfirebaseDependencyAvailable &&
                   (!online || promo.IsCrossPromotionReady());
        };
        // Frames advance game time by a sixtieth of a second but take about 2 ms here. The limit
        // of five seconds is real time, so a service that never answers fails the test and does
        // not block it.
        while (!settled() && std::chrono::steady_clock::now() < until) {
            engine.Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(settled());
        EXPECT_EQ(api.apiInfor->app_info.app_id, "whiskerpop-desktop-01");
        EXPECT_EQ(api.apiInfor->network.reward.size(), 3u);
        std::string said = service.Output();
        // One comparison covers both routes: a query must appear in the server's output online and
        // must not appear offline.
        EXPECT_EQ(said.find("query:") != std::string::npos, online) << said;
        if (online) {
            EXPECT_NE(said.find("package_name=com.whiskerpop.game"), std::string::npos) << said;
            // The line end directly after the equals sign means that the value was sent empty.
            EXPECT_NE(said.find("device_id=\n"), std::string::npos) << said;  // the identifier comes later
            EXPECT_TRUE(promo.crossPromotion.has_value());
        }
    }
    // The configuration key must not show up in any captured log line, on either route.
    for (auto& line : log.lines) EXPECT_EQ(line.text.find(settings->Get("config_key")), std::string::npos);
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Routes, DesktopConfig,
                         ::testing::Values(NetworkRoute::Online, NetworkRoute::Offline),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace wp
