/*
 * Checks the controller that fetches the list of promoted apps from the configuration service. The
 * service's address is given to the front, so a test that fetches creates an offline front first
 * and the controller after it. The tests then follow two pieces of state, the ready flag and the
 * stored list, which change separately when a fetch succeeds, fails or brings back something
 * unreadable.
 */
#include <gtest/gtest.h>

#include "ads/CrossPromotionController.h"
#include "ads/config_fixture.h"

namespace wp::test {
namespace {

class CrossPromo : public ConfigTest {
  protected:
    CrossPromotionController& MakeController() {
        Element& e = engine->ScreenRoot().CreateChild("CrossPromotion");
        auto& c = e.AddComponent<CrossPromotionController>();
        c.http = &http;
        c.device = &device;
        engine->Awaken();
        return c;
    }
    // The front stays offline so only the controller talks to the service.
    void MakeOfflineFront(const std::string& address) {
        // The front must go through its start while the device is offline, or its own
        // configuration request would show up in the service's output. The device goes back online
        // afterwards so that the controller can fetch.
        device.online = false;
        MakeFront(address);
        RunFrames(1);
        device.online = true;
    }
};

TEST_F(CrossPromo, FetchesDecryptsLogsAndReadsTheList) {
    if (!StartService()) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    MakeOfflineFront(service.BaseAddress());
    CrossPromotionController& c = MakeController();
    EXPECT_EQ(CrossPromotionController::Instance, &c);
    ASSERT_TRUE(RunUntil([&] { return c.IsCrossPromotionReady(); }));
    // Summed up, never the answer word for word.
    EXPECT_TRUE(log.Contains("cross promotion list: 2 entries, ")) << log.lines.back().text;
    EXPECT_FALSE(log.Contains("Whisker Tiles"));
    ASSERT_TRUE(c.crossPromotion.has_value());
    ASSERT_EQ(c.crossPromotion->apps.size(), 2u);
    EXPECT_EQ(c.crossPromotion->status, "1");
    EXPECT_EQ(c.crossPromotion->apps[1].package_name, "com.whiskerpop.garden");
    EXPECT_EQ(c.crossPromotion->apps[1].install, "5000+");
    EXPECT_NE(service.Output().find("action=apps"), std::string::npos);
}

TEST_F(CrossPromo, OfflineMakesNoRequest) {
    if (!StartService()) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    MakeOfflineFront(service.BaseAddress());
    // MakeOfflineFront left the device online, so it has to be switched off again before the
    // controller exists.
    device.online = false;
    CrossPromotionController& c = MakeController();
    RunFrames(30);
    EXPECT_FALSE(c.IsCrossPromotionReady());
    EXPECT_EQ(service.Output().find("query:"), std::string::npos);
}

TEST_F(CrossPromo, HttpFailureClearsFlagAndList) {
    if (!StartService({"--status", "503"})) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    MakeOfflineFront(service.BaseAddress());
    CrossPromotionController& c = MakeController();
    // A recognisable old list makes it visible that the failure clears it.
    c.crossPromotion = CrossPromotion{"old", {}};
    // The flag is false from the start and would prove nothing, so the log line marks the end of
    // the fetch.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("cross promotion fetch failed: HTTP/1.1 503"); }));
    EXPECT_FALSE(c.IsCrossPromotionReady());
    EXPECT_FALSE(c.crossPromotion.has_value());
}

TEST_F(CrossPromo, UndecodableBodyLeavesTheFlagSetAndTheListAlone) {
    if (!StartService({"--garbage"})) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    MakeOfflineFront(service.BaseAddress());
    CrossPromotionController& c = MakeController();
    c.crossPromotion = CrossPromotion{"old", {}};
    // The flag says that an answer came back, not that it could be read. Unlike an HTTP failure,
    // an unreadable body keeps the previous list.
    ASSERT_TRUE(RunUntil([&] { return c.IsCrossPromotionReady(); }));
    EXPECT_TRUE(log.Contains("cross promotion list does not decode"));
    ASSERT_TRUE(c.crossPromotion.has_value());
    EXPECT_EQ(c.crossPromotion->status, "old");
}

TEST_F(CrossPromo, FlagIsFalseWhileASecondFetchIsInFlight) {
    if (!StartService({"--delay-ms", "150"})) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    MakeOfflineFront(service.BaseAddress());
    CrossPromotionController& c = MakeController();
    ASSERT_TRUE(RunUntil([&] { return c.IsCrossPromotionReady(); }));
    // Request drops the flag at once, before a frame runs. The service's 150 ms delay keeps the
    // second answer away during the two frames that follow.
    c.Request();
    EXPECT_FALSE(c.IsCrossPromotionReady());
    RunFrames(2);
    EXPECT_FALSE(c.IsCrossPromotionReady());
    ASSERT_TRUE(RunUntil([&] { return c.IsCrossPromotionReady(); }));
}

TEST_F(CrossPromo, OnlyTheFirstControllerIsInstance) {
    device.online = false;
    CrossPromotionController& first = MakeController();
    MakeController();
    EXPECT_EQ(CrossPromotionController::Instance, &first);
    engine.reset();
    EXPECT_EQ(CrossPromotionController::Instance, nullptr);
}

}  // namespace
}  // namespace wp::test
