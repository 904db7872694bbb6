/*
 * Checks the sandbox behind the ad and analytics services: how its settings are read, and how its
 * analytics answers the dependency check and writes events. Settings fall back to defaults member
 * by member and log what they could not use. The dependency check answers on another thread, so
 * the tests wait for it with a condition variable or by running frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/APIHelper.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/services/SandboxAnalytics.h"
#include "platform/services/SandboxSettings.h"

namespace wp::test {
namespace {

namespace fs = std::filesystem;

// The process id and test name keep parallel runs apart. It can be made only while a test runs,
// since current_test_info() is null otherwise, and the folder is removed with all its content at
// the end.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("wp_ads_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(AdsSandboxSettings, ShippedFileReadsAndPartialOrDamagedFilesKeepDefaults) {
    CaptureSink log;
    SandboxSettings shipped = LoadSandboxSettings(WP_SOURCE_DIR "/assets/ads-sandbox.json");
    // The message is built only if the check fails, which is when a first line exists to print.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    EXPECT_TRUE(shipped.admob.fillReward);
    EXPECT_EQ(shipped.unity.showResult, "finished");

    // Covers three cases at once: members given are taken, members left out keep their default,
    // and "fill" as a string where a bool belongs is logged and ignored.
    SandboxSettings partial = ParseSandboxSettings(
        R"({"admob": {"latency": 0.25, "fill": {"reward": false}}, "unity": {"showResult": "skipped", "fill": "no"}})",
        "test");
    EXPECT_FLOAT_EQ(partial.admob.latency, 0.25f);
    EXPECT_FALSE(partial.admob.fillReward);
    EXPECT_TRUE(partial.admob.fillInterstitial);
    EXPECT_EQ(partial.unity.showResult, "skipped");
    EXPECT_TRUE(partial.unity.fill) << "a member of the wrong type keeps its default";
    EXPECT_TRUE(log.Contains("\"fill\""));

    // Cut-off JSON, valid JSON that is not an object, and empty text all give the defaults.
    for (const char* bad : {"{\"admob\": ", "[1, 2]", ""}) {
        SandboxSettings s = ParseSandboxSettings(bad, "bad.json");
        EXPECT_FLOAT_EQ(s.admob.latency, SandboxSettings{}.admob.latency);
    }
    EXPECT_TRUE(log.Contains("bad.json is not a JSON object"));
    LoadSandboxSettings("/nonexistent/ads-sandbox.json");
    EXPECT_TRUE(log.Contains("cannot read /nonexistent/ads-sandbox.json"));
}

TEST(AdsAnalytics, DependencyCheckAnswersOnItsOwnThreadWithTheSandboxStatus) {
    struct Case {
        const char* setting;
        int status;
        const char* name;
    };
    // A setting that is not a known status name, such as "Nonsense", comes back as 7 with the name
    // "UnavailableOther".
    const Case cases[] = {{"Available", 0, "Available"},
                          {"UnavailableMissing", 3, "UnavailableMissing"},
                          {"Nonsense", 7, "UnavailableOther"}};
    const auto mainThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        TempDir dir;
        // Declared after dir, so it is destroyed first and the folder is removed once analytics is
        // gone.
        SandboxAnalytics analytics(dir.path.string(), {c.setting, 5}, [] { return 0.0; });
        std::mutex m;
        std::condition_variable cv;
        bool done = false, offMain = false;
        int status = -1;
        std::string name;
        analytics.CheckDependencies([&](int s, const std::string& n) {
            std::lock_guard l(m);
            status = s;
            name = n;
            offMain = std::this_thread::get_id() != mainThread;
            done = true;
            // Notifying while m is held keeps the waiter from returning and destroying cv before
            // this call is done.
            cv.notify_one();
        });
        std::unique_lock l(m);
        // The predicate also covers an answer that arrived before the wait began, and the limit
        // keeps a missing answer from hanging the test.
        ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(5), [&] { return done; })) << c.setting;
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(name, c.name);
        EXPECT_TRUE(offMain);
    }
}

TEST(AdsAnalytics, ShutdownDuringTheCheckNeverCallsBack) {
    // Lives outside the block, so the callback's reference would stay valid through the shutdown.
    bool called = false;
    {
        TempDir dir;
        SandboxAnalytics analytics(dir.path.string(), {"Available", 60000}, [] { return 0.0; });
        analytics.CheckDependencies([&](int, const std::string&) { called = true; });
    }
    EXPECT_FALSE(called);
}

TEST(AdsAnalytics, FrontEventsAreAppendedAsJsonLinesWithTheGameClock) {
    TempDir dir;
    CaptureSink log;
    Engine engine;
    SandboxAnalytics analytics(dir.path.string(), {"Available", 0}, [&] { return engine.Time(); });
    auto& api = engine.PersistentRoot().CreateChild("APIHelper").AddComponent<APIHelper>();
    api.analytics = &analytics;
    engine.Awaken();
    // The sleep gives the check's thread real time to answer and the frame lets the api take the
    // answer in; the round limit bounds the wait.
    for (int i = 0; i < 2000 && !api.isfirebaseDependencyAvailable; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Frame(0.25f);
    }
    ASSERT_TRUE(api.isfirebaseDependencyAvailable);
    api.LogEvent("SPIN");
    engine.Frame(0.25f);
    api.LogEvent("LEVEL 3");

    // Analytics is still alive here, so both events must have reached the file by the time
    // LogEvent returned.
    std::ifstream in(dir.path / SandboxAnalytics::kFileName);
    std::vector<nlohmann::json> lines;
    std::vector<std::string> raw;
    for (std::string line; std::getline(in, line);) {
        raw.push_back(line);
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "Zindle_SPIN");
    EXPECT_EQ(lines[1]["name"], "Zindle_LEVEL 3");
    EXPECT_NEAR(lines[1]["time"].get<double>() - lines[0]["time"].get<double>(), 0.25, 1e-6);
    // The raw text is compared because parsed JSON does not keep member order, and "time" has to
    // come first in the line.
    EXPECT_EQ(raw[0].rfind("{\"time\":", 0), 0u) << raw[0];
}

// The folder does not exist, so the write fails; LogEvent must return normally and name the lost
// event in the log.
TEST(AdsAnalytics, UnwritableFolderLosesTheEventWithALine) {
    CaptureSink log;
    SandboxAnalytics analytics("/nonexistent/folder", {"Available", 0}, nullptr);
    analytics.LogEvent("Zindle_SPIN");
    EXPECT_TRUE(log.Contains("event Zindle_SPIN lost"));
}

}  // namespace
}  // namespace wp::test
