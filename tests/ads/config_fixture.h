#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "ads/APIHelper.h"
#include "ads/Analytics.h"
#include "ads/Crypt.h"
#include "ads/DeviceInfo.h"
#include "ads/TextResources.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "platform/http/CurlHttpClient.h"
#include "support/ConfigServiceProcess.h"

namespace wp::test {

inline const std::string kTestKey = "test-key-0123456789abcdefghijklm";  // 32 bytes

// A phone whose every answer the test sets. The advertising identifier is
// delivered at once, never, or when the test says so.
class FakeDevice : public DeviceInfo {
  public:
    enum class IdDelivery { Immediately, Never, Later };
    std::string packageName = "com.whiskerpop.game", version = "1.4.2";
    std::string os = "Android OS 8.0.0 / API-26 (OPR6)";
    std::string name = "Pixel", model = "  Pixel 2 XL \n";
    bool online = true;
    IdDelivery delivery = IdDelivery::Never;
    std::string advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
    std::vector<AdvertisingIdCallback> held;
    int idRequests = 0;

    std::string PackageName() override { return packageName; }
    std::string Version() override { return version; }
    std::string OperatingSystem() override { return os; }
    std::string DeviceName() override { return name; }
    std::string DeviceModel() override { return model; }
    bool HasNetworkRoute() override { return online; }
    int ApiLevel() override { return 26; }
    void RequestAdvertisingId(AdvertisingIdCallback cb) override {
        ++idRequests;
        if (delivery == IdDelivery::Immediately)
            cb(advertisingId, true, "");
        else if (delivery == IdDelivery::Later)
            held.push_back(std::move(cb));
    }
};

class MapResources : public TextResources {
  public:
    std::map<std::string, std::string, std::less<>> texts;
    std::optional<std::string> LoadText(std::string_view name) override {
        auto it = texts.find(name);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
};

// Answers the dependency check on a thread of its own, as the real package may.
class ThreadedAnalytics : public Analytics {
  public:
    int status = 0;
    std::vector<std::string> events;
    ~ThreadedAnalytics() override {
        if (worker.joinable()) worker.join();
    }
    void CheckDependencies(CheckCallback done) override {
        if (worker.joinable()) worker.join();
        worker = std::thread([s = status, cb = std::move(done)] { cb(s, s == 0 ? "Available" : "Missing"); });
    }
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    std::thread worker;
};

// The shipped copy used by these tests: U+0010 between tokens, which only the
// removal of control characters makes readable.
inline const std::string kShippedPlain =
    "{\x10\"status\":\"1\",\"app_info\":{\"app_id\":\"shipped-app-3\"},\x10"
    "\"network\":{\"banner\":[{\"network_type\":\"admob\",\"id\":\"shipped-banner\"}],"
    "\"fullscreen\":[],\"reward\":[{\"network_type\":\"unity\",\"id\":\"shipped-unity\"}]}}";

inline std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(WP_SOURCE_DIR) / "tests" / "fixtures" / "ads" / name;
}
inline std::filesystem::path AppsFile() {
    return std::filesystem::path(WP_SOURCE_DIR) / "server" / "config" / "whiskerpop-desktop-01" / "apps.json";
}

// One engine with the front in its persistent root, a real HTTP client and,
// when a test asks, the game server on 127.0.0.1 (or a stand-in for its faults).
class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PreferenceStore::DeleteAll();
        resources.texts["GameInfo"] = Crypt::Encrypt(kShippedPlain, kTestKey).text + "\r\n";
    }
    void TearDown() override { engine.reset(); }

    bool StartService(const std::vector<std::string>& args = {}) {
        if (!ConfigServiceProcess::Available()) return false;
        return service.Start(kTestKey, "shipped-app-3", Fixture("config_served.json"), AppsFile(), args);
    }

    APIHelper& MakeFront(std::string baseAddress) {
        Element& e = engine->PersistentRoot().CreateChild("APIHelper");
        APIHelper& api = e.AddComponent<APIHelper>();
        api.keyDescrypt = kTestKey;
        api.baseAddress = std::move(baseAddress);
        api.http = &http;
        api.device = &device;
        api.analytics = &analytics;
        api.resources = &resources;
        engine->Awaken();
        return api;
    }

    // Frames of 1/60 s with a little real time between them, for the network.
    bool RunUntil(const std::function<bool()>& done, double realSeconds = 5) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < until) {
            engine->Frame(1.0f / 60);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60);
    }

    CaptureSink log;
    FakeDevice device;
    MapResources resources;
    ThreadedAnalytics analytics;
    ConfigServiceProcess service;  // outlives the client, whose open connections would hold it up
    CurlHttpClient http{CurlHttpClient::Options{1000, 1500, 64 * 1024}};
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

}  // namespace wp::test
