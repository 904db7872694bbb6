/*
 * Checks how the api object picks among the three ad networks, using the lists in a server record
 * and what each adapter has ready. UseRecord takes the banner, interstitial and rewarded lists in
 * that order and starts the loads; the tests then make the fakes ready, call the api's show
 * methods and see which package was used. Interstitials are also limited by time, so those tests
 * first move the clock past the 60 s interval.
 */
#include <gtest/gtest.h>

#include "ads_world.h"

namespace wp::test {
namespace {

// Admob and facebook interstitials both loaded and reporting ready.
void ReadyInterstitials(AdsWorld& w) {
    w.admob->LoadInterstitial("adm-full");
    w.admobPkg.LastInterstitial().Load();
    w.fb->LoadInterstitial("fb-full");
    // Facebook's event acts at once, so the frame below is needed for admob alone.
    w.fbPkg.interstitials.back()->InterstitialAdDidLoad.Raise();
    w.Frames(1);  // the admob event reaches the adapter through the dispatcher
}

TEST(AdsMediation, InterstitialNeedsMoreThanSixtySecondsSinceTheLastAttempt) {
    AdsWorld w;
    ReadyInterstitials(w);
    float start = w.api->timeShowAds;
    int shown = 0;

    // Subtracting the current time brings the clock to 59 s in total, as the frames run during
    // set-up have already moved it.
    w.Advance(59 - w.engine.Time());
    w.api->ShowInterstitial([&] { ++shown; });
    EXPECT_EQ(w.admobPkg.LastInterstitial().shows, 0);
    EXPECT_EQ(w.api->timeShowAds, start) << "a refused attempt leaves the interval alone";

    w.Advance(61 - w.engine.Time());
    w.api->ShowInterstitial([&] { ++shown; });
    EXPECT_EQ(w.admobPkg.LastInterstitial().shows, 1);
    EXPECT_NEAR(w.api->timeShowAds, 61, 0.01);

    // The ad is made ready again so that the refusal below can come from the interval alone: the
    // last show was at 61 and the clock is now near 91.
    w.admobPkg.LastInterstitial().Load();
    w.Advance(30);
    w.api->ShowInterstitial();
    EXPECT_EQ(w.admobPkg.interstitials[0]->shows, 1) << "30 s after a shown one";
}

TEST(AdsMediation, AttemptWithNothingReadyShowsNothingButRestartsTheInterval) {
    AdsWorld w;
    int shown = 0;
    w.Advance(61);
    // Nothing is loaded at 61 s, yet timeShowAds moves there. When both ads are ready 30 s later,
    // the attempt is still inside the new interval and is refused.
    w.api->ShowInterstitial([&] { ++shown; });
    EXPECT_NEAR(w.api->timeShowAds, w.engine.Time(), 0.01);
    ReadyInterstitials(w);
    w.Advance(30);
    w.api->ShowInterstitial([&] { ++shown; });
    EXPECT_EQ(w.admobPkg.LastInterstitial().shows, 0);
    w.Frames(2);
    EXPECT_EQ(shown, 0) << "the callback runs only for a shown interstitial";
}

TEST(AdsMediation, AdmobIsPreferredForInterstitialsWhateverTheListOrder) {
    AdsWorld w;
    w.UseRecord({{}, {Ad("facebook", "fb-full"), Ad("admob", "adm-full")}, {}});
    ASSERT_EQ(w.fbPkg.interstitials.size(), 1u) << "the first entry is loaded";
    EXPECT_TRUE(w.admobPkg.interstitials.empty());
    // The record loaded just its first entry, so both networks are made ready here by hand to
    // leave the api a real choice.
    ReadyInterstitials(w);
    w.Advance(61);
    w.api->ShowInterstitial();
    EXPECT_EQ(w.admobPkg.LastInterstitial().shows, 1);
    EXPECT_EQ(w.fbPkg.interstitials.back()->shows, 0);
}

TEST(AdsMediation, FacebookInterstitialShowsWhenAdmobHasNone) {
    AdsWorld w;
    w.fb->LoadInterstitial("fb-full");
    w.fbPkg.interstitials.back()->InterstitialAdDidLoad.Raise();
    int shown = 0;
    w.Advance(61);
    w.api->ShowInterstitial([&] { ++shown; });
    EXPECT_EQ(w.fbPkg.interstitials.back()->shows, 1);
    // The callback waits for facebook's impression and does not run at the show itself.
    EXPECT_EQ(shown, 0);
    w.fbPkg.interstitials.back()->InterstitialAdWillLogImpression.Raise();
    EXPECT_EQ(shown, 1);
}

TEST(AdsMediation, OnlyTheFirstBannerAndInterstitialEntryLoad) {
    AdsWorld w;
    w.UseRecord({{Ad("admob", "b1"), Ad("admob", "b2")},
                 {Ad("admob", "f1"), Ad("admob", "f2")},
                 {}});
    ASSERT_EQ(w.admobPkg.interstitials.size(), 1u);
    EXPECT_EQ(w.admobPkg.interstitials[0]->id, "f1");
    ASSERT_EQ(w.admobPkg.banners.size(), 1u);
    EXPECT_EQ(w.admobPkg.banners[0]->id, "b1");
    // The index has moved on to the next entry: from 0 to 1 in a list of two.
    EXPECT_EQ(w.api->currentInterstital, 1);
    EXPECT_EQ(w.api->currentBanner, 1);
    EXPECT_TRUE(w.log.Contains("Banner =================="));

    // A single-entry list wraps straight back to 0.
    w.UseRecord({{Ad("admob", "b1")}, {Ad("admob", "f1")}, {}});
    EXPECT_EQ(w.api->currentInterstital, 0);
    EXPECT_EQ(w.api->currentBanner, 0);
}

// The api looks at the first banner entry and does not fall through to the admob one behind it, so
// neither package creates a banner and ShowBanner has nothing to show.
TEST(AdsMediation, BannerListLedByFacebookGivesNoBanner) {
    AdsWorld w;
    w.UseRecord({{Ad("facebook", "fb-b"), Ad("admob", "adm-b")}, {}, {}});
    EXPECT_TRUE(w.admobPkg.banners.empty());
    EXPECT_TRUE(w.fbPkg.banners.empty());
    w.api->ShowBanner();
    EXPECT_FALSE(w.admob->IsBannerShow());
}

TEST(AdsMediation, BannerShowsWhenLoadedAndHidesOnlyOnceShown) {
    AdsWorld w;
    w.UseRecord({{Ad("admob", "adm-b")}, {}, {}});
    // The reference stays valid because the fake package holds on to the banner.
    auto& banner = *w.admobPkg.banners.back();
    w.api->HideBanner();
    EXPECT_EQ(banner.hides, 0) << "nothing shown yet";
    w.api->ShowBanner();
    EXPECT_EQ(banner.shows, 0) << "not loaded yet";

    banner.OnAdLoaded.Raise();
    w.Frames(1);
    EXPECT_EQ(banner.hides, 1) << "a loaded banner starts hidden";
    w.api->ShowBanner();
    EXPECT_EQ(banner.shows, 1);
    w.api->HideBanner();
    w.api->HideBanner();
    // One hide came from the load and one from each of the two HideBanner calls: 1 + 1 + 1 = 3.
    EXPECT_EQ(banner.hides, 3) << "the shown mark stays, so each hide hides";
}

// Unlike banners and interstitials, the whole rewarded list is loaded. Names are matched exactly,
// so the entry "Admob" with a capital changes nothing and videoID ends at "v2", the last exact
// match.
TEST(AdsMediation, RewardLoadsEveryEntryAndEachAdapterKeepsTheLaterId) {
    AdsWorld w;
    w.UseRecord({{}, {}, {Ad("unity", "game-1"), Ad("admob", "v1"), Ad("facebook", "fb-v"), Ad("admob", "v2"),
                          Ad("Admob", "ignored")}});
    EXPECT_TRUE(w.log.Contains("Video ==================="));
    EXPECT_TRUE(w.log.Contains("Load reward"));
    EXPECT_EQ(w.unityPkg.gameIds, std::vector<std::string>{"game-1"});
    EXPECT_EQ(w.admob->videoID, "v2");
    EXPECT_EQ(w.admobPkg.video.requests, std::vector<std::string>{"v1"}) << "v2 arrives while v1 is in flight";
    EXPECT_EQ(w.fbPkg.rewarded.back()->id, "fb-v");
}

TEST(AdsMediation, RewardPrefersUnityAndPaysOnce) {
    AdsWorld w;
    w.UseRecord({{}, {}, {Ad("admob", "v1"), Ad("unity", "game-1")}});
    w.admobPkg.video.Load();
    w.unityPkg.ready = true;
    // Lets the admob load reach its adapter, so that both networks are ready and unity wins by
    // preference although admob comes first in the list.
    w.Frames(1);
    ASSERT_TRUE(w.admob->IsRewardReady());

    int paid = 0, skipped = 0;
    w.api->ShowReward([&] { ++paid; }, [&] { ++skipped; });
    EXPECT_EQ(w.unityPkg.shows, 1);
    EXPECT_EQ(w.admobPkg.video.shows, 0);
    w.unityPkg.Answer(unityads::ShowResult::Finished);
    w.Frames(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(skipped, 0);
}

TEST(AdsMediation, RewardFromFacebookAloneIsPaidThroughTheFinishCallback) {
    AdsWorld w;
    w.UseRecord({{}, {}, {Ad("facebook", "fb-v")}});
    w.fbPkg.rewarded.back()->Load();
    int paid = 0;
    // The skip callback may be null. Facebook has no skip result here; its impression runs the
    // finish callback.
    w.api->ShowReward([&] { ++paid; }, nullptr);
    ASSERT_EQ(w.fbPkg.rewarded[0]->shows, 1);
    w.fbPkg.rewarded[0]->RewardedVideoAdWillLogImpression.Raise();
    EXPECT_EQ(paid, 1);
}

TEST(AdsMediation, NothingReadyMeansNoRewardAndNoReload) {
    AdsWorld w;
    w.UseRecord({{}, {}, {}});
    EXPECT_FALSE(w.api->IsRewardReady());
    int paid = 0;
    w.api->ShowReward([&] { ++paid; }, nullptr);
    w.Frames(2);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(w.unityPkg.shows + w.admobPkg.video.shows, 0);

    // The list-walking form reloads every rewarded entry when nothing can show.
    w.UseRecord({{}, {}, {Ad("admob", "v1")}});
    w.admobPkg.video.OnAdFailedToLoad.Raise("No fill");
    w.Frames(1);
    // Naming Callback<void()> picks the one-argument ShowReward. Its reload adds no request while
    // a retry is pending, so request 2 appears once the 5 s wait is over.
    w.api->ShowReward(Callback<void()>([&] { ++paid; }));
    EXPECT_EQ(w.admobPkg.video.requests.size(), 1u) << "the failed load's retry already waits";
    w.Advance(5.1);
    EXPECT_EQ(w.admobPkg.video.requests.size(), 2u);
    EXPECT_EQ(paid, 0);
}

// Both networks hold a loaded video, yet the answer is false because the second entry is not
// consulted. With unity first, the answer follows the package's ready flag.
TEST(AdsMediation, IsRewardReadyLooksAtTheFirstEntryOnly) {
    AdsWorld w;
    w.UseRecord({{}, {}, {Ad("facebook", "fb-v"), Ad("admob", "v1")}});
    w.fbPkg.rewarded.back()->Load();
    w.admobPkg.video.Load();
    w.Frames(1);
    EXPECT_FALSE(w.api->IsRewardReady()) << "a facebook first entry never counts";
    w.UseRecord({{}, {}, {Ad("unity", "g")}});
    EXPECT_FALSE(w.api->IsRewardReady());
    w.unityPkg.ready = true;
    EXPECT_TRUE(w.api->IsRewardReady());
}

TEST(AdsMediation, BeforeAnyRecordNothingShows) {
    AdsWorld w;
    EXPECT_FALSE(w.api->apiInfor.has_value());
    EXPECT_FALSE(w.api->IsRewardReady());
    int ran = 0;
    w.api->ShowReward(Callback<void()>([&] { ++ran; }));
    w.api->ShowReward([&] { ++ran; }, nullptr);
    // Moves past the 60 s interval, so the interstitial is not held back by time but by having
    // nothing to show.
    w.Advance(61);
    w.api->ShowInterstitial([&] { ++ran; });
    w.api->ShowBanner();
    w.api->HideBanner();
    w.Frames(2);
    EXPECT_EQ(ran, 0);
}

TEST(AdsMediation, EventsCountOnlyAfterTheDependencyCheckSucceeded) {
    {
        AdsWorld w;
        // Logged before the check has answered, this event is dropped and not kept for later: the
        // list below holds just the LEVEL event, with the prefix the api adds.
        w.api->LogEvent("SPIN");
        w.analyticsPkg.Answer(0, "Available");
        // The answer takes effect in a frame, so events logged before it would still be lost.
        w.Frames(1);
        w.api->LogEvent("LEVEL " + std::to_string(3));
        EXPECT_EQ(w.analyticsPkg.events, std::vector<std::string>{"Zindle_LEVEL 3"});
    }
    {
        AdsWorld w;
        w.analyticsPkg.Answer(3, "UnavailableMissing");
        w.Frames(1);
        w.api->LogEvent("SPIN");
        w.api->LogEvent("REWARD_COIN");
        EXPECT_TRUE(w.analyticsPkg.events.empty());
        EXPECT_TRUE(w.log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    }
}

}  // namespace
}  // namespace wp::test
