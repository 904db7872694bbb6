/*
 * Records what the adapters ask of the ad and analytics packages and lets a test decide when, and
 * with what result, each request is answered. Load and show calls just count or store their
 * arguments and change flags; no event is raised until a test raises it or calls a helper such as
 * Load or Answer. The admob and facebook packages keep a shared pointer to every object they
 * create, so a test can still inspect, or raise late events on, an object the adapter has
 * replaced.
 */
#pragma once

// Ad packages whose every answer the test gives by hand, on the test's thread.

#include <memory>
#include <string>
#include <vector>

#include "ads/AdmobPackage.h"
#include "ads/Analytics.h"
#include "ads/FacebookPackage.h"
#include "ads/UnityAdsPackage.h"

namespace wp::test {

// One show uses up the load, as loaded goes back to false. Destroy merely sets a flag, so the
// object stays usable for checks afterwards.
struct FakeAdmobInterstitial : admob::InterstitialAd {
    std::string id;
    bool loaded = false, destroyed = false;
    int loads = 0, shows = 0;
    void LoadAd(const admob::AdRequest&) override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; loaded = false; }
    void Destroy() override { destroyed = true; }
    // The flag is set before the event, so a handler that asks IsLoaded already gets true.
    void Load() { loaded = true; OnAdLoaded.Raise(); }
};

// Has no loaded state of its own: tests raise OnAdLoaded directly and read the show and hide
// counts.
struct FakeAdmobBanner : admob::BannerView {
    std::string id;
    int loads = 0, shows = 0, hides = 0;
    void LoadAd(const admob::AdRequest&) override { ++loads; }
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
    void Destroy() override {}
};

// The id comes with each LoadAd, not with the object, so requests lists the ids in the order asked
// and its size is the number of requests.
struct FakeAdmobVideo : admob::RewardBasedVideoAd {
    std::vector<std::string> requests;
    bool loaded = false;
    int shows = 0;
    void LoadAd(const admob::AdRequest&, const std::string& id) override { requests.push_back(id); }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; loaded = false; }
    void Load() { loaded = true; OnAdLoaded.Raise(); }
};

struct FakeAdmob : admob::Package {
    std::vector<std::shared_ptr<FakeAdmobInterstitial>> interstitials;
    std::vector<std::shared_ptr<FakeAdmobBanner>> banners;
    // A single object serves all rewarded loads, so handlers attached to it stay across loads and
    // even after the adapter is destroyed.
    FakeAdmobVideo video;
    std::shared_ptr<admob::InterstitialAd> CreateInterstitial(const std::string& id) override {
        auto i = std::make_shared<FakeAdmobInterstitial>();
        i->id = id;
        interstitials.push_back(i);
        return i;
    }
    std::shared_ptr<admob::BannerView> CreateBannerView(const std::string& id, admob::AdSize,
                                                        admob::AdPosition) override {
        auto b = std::make_shared<FakeAdmobBanner>();
        b->id = id;
        banners.push_back(b);
        return b;
    }
    admob::RewardBasedVideoAd& RewardBasedVideo() override { return video; }
    // Needs at least one created interstitial, since back() on an empty vector is undefined.
    FakeAdmobInterstitial& LastInterstitial() { return *interstitials.back(); }
};

// Offers no loaded flag to query; tests announce a finished load by raising InterstitialAdDidLoad
// themselves.
struct FakeFbInterstitial : fban::InterstitialAd {
    std::string id;
    bool registered = false, disposed = false;
    int loads = 0, shows = 0;
    void Register(Element&) override { registered = true; }
    void LoadAd() override { ++loads; }
    void Show() override { ++shows; }
    void Dispose() override { disposed = true; }
};

struct FakeFbRewarded : fban::RewardedVideoAd {
    std::string id;
    bool valid = false;
    int loads = 0, shows = 0;
    void Register(Element&) override {}
    void LoadAd() override { ++loads; }
    // Showing ends validity, so another show needs another Load.
    void Show() override { ++shows; valid = false; }
    bool IsValid() const override { return valid; }
    void Load() { valid = true; RewardedVideoAdDidLoad.Raise(); }
};

struct FakeFbBanner : fban::AdView {
    std::string id;
    int loads = 0;
    bool disposed = false;
    void LoadAd() override { ++loads; }
    void Dispose() override { disposed = true; }
};

struct FakeFacebook : fban::Package {
    std::vector<std::shared_ptr<FakeFbInterstitial>> interstitials;
    std::vector<std::shared_ptr<FakeFbRewarded>> rewarded;
    std::vector<std::shared_ptr<FakeFbBanner>> banners;
    std::shared_ptr<fban::InterstitialAd> CreateInterstitial(const std::string& id) override {
        auto i = std::make_shared<FakeFbInterstitial>();
        i->id = id;
        interstitials.push_back(i);
        return i;
    }
    std::shared_ptr<fban::RewardedVideoAd> CreateRewardedVideo(const std::string& id) override {
        auto r = std::make_shared<FakeFbRewarded>();
        r->id = id;
        rewarded.push_back(r);
        return r;
    }
    std::shared_ptr<fban::AdView> CreateAdView(const std::string& id, fban::AdSize) override {
        auto b = std::make_shared<FakeFbBanner>();
        b->id = id;
        banners.push_back(b);
        return b;
    }
};

struct FakeUnity : unityads::Package {
    std::vector<std::string> gameIds;
    bool ready = false;
    int shows = 0;
    unityads::ShowOptions last;
    void Initialize(const std::string& gameId, bool testMode) override { gameIds.push_back(gameId); }
    // Only the placement "rewardedVideo" can be ready; for another name the answer is false even
    // while ready is set.
    bool IsReady(const std::string& placement) const override { return ready && placement == "rewardedVideo"; }
    void Show(const std::string&, unityads::ShowOptions options) override {
        ++shows;
        ready = false;
        // The options are kept so that Answer can deliver the result later, outside the Show call.
        last = std::move(options);
    }
    // Needs an earlier Show whose options carried a resultCallback, because last holds none before
    // that.
    void Answer(unityads::ShowResult r) { last.resultCallback(r); }
};

// Answers the dependency check when the test says so, on the test's thread.
struct FakeAnalytics : Analytics {
    // Holds the latest callback until Answer runs it, so CheckDependencies must come before
    // Answer.
    CheckCallback pending;
    std::vector<std::string> events;
    void CheckDependencies(CheckCallback done) override { pending = std::move(done); }
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    void Answer(int status, const std::string& name) { pending(status, name); }
};

}  // namespace wp::test
