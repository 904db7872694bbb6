/*
 * Gives tests a fixture that starts in two steps: Boot() builds a harness with no screen loaded
 * and places the fakes behind the game's global hooks, then Open() loads the home screen and runs
 * one frame. Whatever the screen reads at start-up has to be set between the two. The hooks keep
 * plain pointers to members of the fixture, so TearDown() destroys the harness first and clears
 * the hooks after it.
 */
#pragma once

// The home screen booted headless through the game's own screens, with a
// calendar, a link opener, a device and ad and game services the test controls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/APIHelper.h"
#include "ads/DeviceInfo.h"
#include "ads/UnityAdsManager.h"
#include "ads/ads_fakes.h"
#include "content/HomeScreen.h"
#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "home/ExternalLink.h"
#include "home/GooglePlayLeaderboad.h"
#include "home/LocalDate.h"
#include "home/RankItem.h"
#include "home/UIHome.h"
#include "home/WheelSpin.h"
#include "persistence/StringData.h"
#include "support/GameHarness.h"

namespace wp::test {

// Tests move the calendar by writing these fields. The installed pointer stays the same, so
// nothing has to be installed again for a new day.
struct FakeDate : LocalDate {
    int year = 2026, month = 12, day = 4;
    int DayOfMonth() override { return day; }
    Day Today() override { return {year, month, day}; }
};

// Keeps each address instead of opening it and reports success, so a test can read exactly what
// would have been opened.
struct FakeLink : ExternalLink {
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

struct FakeDevice : DeviceInfo {
    std::string packageName = "com.whiskerpop.game";
    std::string PackageName() override { return packageName; }
    std::string Version() override { return "1"; }
    std::string OperatingSystem() override { return "test"; }
    std::string DeviceName() override { return "test"; }
    std::string DeviceModel() override { return "test"; }
    bool HasNetworkRoute() override { return false; }
    int ApiLevel() override { return 26; }
    // Drops the callback, so code that waits for an advertising id never gets an answer.
    void RequestAdvertisingId(AdvertisingIdCallback) override {}
};

// Signed in as `me` when asked, with nothing on its boards: tests put the
// entries into the lists themselves.
struct QuietGameServices : gameservices::Package {
    std::string me = "player-me";
    void InitializeInstance(const gameservices::ClientConfiguration&) override {}
    void SetDebugLogEnabled(bool) override {}
    void Activate() override {}
    // The callback is never called, so a sign-in neither succeeds nor fails. Tests that need an
    // answer override this or install other services.
    void Authenticate(std::function<void(bool)>) override {}
    std::string LocalUserId() const override { return me; }
    void ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) override {}
    // Hands out a new board holding only its id; LoadScores() below never answers, so it stays
    // without entries.
    std::shared_ptr<gameservices::Leaderboard> CreateLeaderboard(const std::string& id) override {
        auto lb = std::make_shared<gameservices::Leaderboard>();
        lb->id = id;
        return lb;
    }
    void LoadScores(std::shared_ptr<gameservices::Leaderboard>, std::function<void(bool)>) override {}
    void LoadUsers(std::vector<std::string>, std::function<void(gameservices::Profiles)>) override {}
};

class HomeWorld : public ::testing::Test {
  protected:
    FakeDate date;
    FakeLink link;
    FakeDevice device;
    QuietGameServices quiet;
    FakeUnity unity;
    FakeAnalytics analytics;
    CaptureSink log;
    // Declared after the fakes, so even without TearDown() it would be destroyed before the
    // objects it points to.
    std::unique_ptr<GameHarness> h;
    // Owned by the engine's persistent root, not by the fixture: it is valid only as long as `h`
    // is, and a new Boot() replaces it.
    APIHelper* api = nullptr;

    // The store and the folder exist before the screen, so a test can set the
    // day, keys and services first; Open() then loads the home screen.
    void Boot(int width = 1080, int height = 1920, std::uint64_t seed = 7) {
        // The two lists are static and outlive a test, so entries left by an earlier one would
        // otherwise appear in this one's rows.
        GooglePlayLeaderboad::leadersScore.clear();
        GooglePlayLeaderboad::leadersTime.clear();
        LocalDate::Install(&date);
        ExternalLink::Install(&link);
        GameHarness::Options o;
        o.width = width;
        o.height = height;
        o.seed = seed;
        o.screen = 0;
        // Holds the screen back until Open(), which leaves room to set keys and services.
        o.load = false;
        h = std::make_unique<GameHarness>(o);
        Element& root = h->GetEngine().PersistentRoot();
        UnityAdsManager& ads = root.CreateChild("UnityAdsManager").AddComponent<UnityAdsManager>();
        ads.package = &unity;
        api = &root.CreateChild("APIHelper").AddComponent<APIHelper>();
        api->unityAdsMgr = &ads;
        api->analytics = &analytics;
        // Comes after the wiring, so the components wake with their ad package and analytics
        // already in place.
        h->GetEngine().Awaken();
        api->isfirebaseDependencyAvailable = true;  // as if the dependency check had passed
        SetHomeServices({&quiet, "lb_score", "lb_time", &device});
    }
    void Open() {
        h->LoadScreen(0);
        h->Frame();
    }
    void SetUp() override { Boot(); }
    void TearDown() override {
        // The game goes first, while the services, calendar and link opener it may still use are
        // installed. Only then are the hooks cleared, before the fakes behind them disappear with
        // the fixture.
        h.reset();
        SetHomeServices({});
        LocalDate::Install(nullptr);
        ExternalLink::Install(nullptr);
        GooglePlayLeaderboad::leadersScore.clear();
        GooglePlayLeaderboad::leadersTime.clear();
    }

    // Looks the screen up on each call, because every load builds it anew. Call it only while the
    // home screen is loaded, and do not keep the reference across a change of screen.
    UIHome& Home() {
        UIHome* home = nullptr;
        if (Element* e = h->GetEngine().FindByName("HomeUI")) home = e->GetComponent<UIHome>();
        EXPECT_NE(home, nullptr);
        return *home;
    }
    WheelSpin& Wheel() { return *Home().panelSpin->GetComponent<WheelSpin>(); }
    static int Pref(std::string_view key) { return PreferenceStore::GetInt(key); }
    static void SetPref(std::string_view key, int v) { PreferenceStore::SetInt(key, v); }
    std::vector<std::string> Events() const { return analytics.events; }
};

}  // namespace wp::test
