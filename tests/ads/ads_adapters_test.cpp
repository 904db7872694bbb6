/*
 * Drives the admob, facebook and unity adapters directly and checks which requests they make, when
 * they call the game back and how they recover from failed loads. A typical test calls the
 * adapter, raises an event on the package's object and compares counts and log lines. Admob events
 * reach the adapter through the dispatcher, so a frame must run before their effect is checked;
 * facebook and unity events take effect inside the raise. Retry waits pass when Advance moves the
 * world's clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads_world.h"

namespace wp::test {
namespace {

struct AdsAdapters : ::testing::Test {
    AdsWorld w{false};
};

TEST_F(AdsAdapters, AdmobInterstitialCloseRequestsAgainAndCallsBackInALaterFrame) {
    w.admob->LoadInterstitial("adm-full");
    EXPECT_TRUE(w.log.Contains("Admob full request id: adm-full"));
    w.admobPkg.LastInterstitial().Load();
    w.Frames(1);
    int closed = 0;
    w.admob->ShowFull([&] { ++closed; });
    ASSERT_EQ(w.admobPkg.LastInterstitial().shows, 1);

    // The raise only queues work. The next frame destroys the old object, requests a new one with
    // the same id and runs the callback; done inside the event, this would destroy the object that
    // is still raising it.
    w.admobPkg.LastInterstitial().OnAdClosed.Raise();
    EXPECT_EQ(closed, 0) << "never inside the package's event";
    EXPECT_EQ(w.admobPkg.interstitials.size(), 1u);
    w.Frames(1);
    ASSERT_EQ(w.admobPkg.interstitials.size(), 2u) << "a fresh request at the close";
    EXPECT_TRUE(w.admobPkg.interstitials[0]->destroyed);
    EXPECT_EQ(w.admobPkg.interstitials[1]->id, "adm-full");
    EXPECT_EQ(closed, 1);
}

// The request for "first" is in flight, so the second call stores "second" in interstitialID and
// creates no object. The retry after the failure reads the stored id, which is why object 1
// carries "second".
TEST_F(AdsAdapters, AdmobLoadWhileInFlightKeepsTheIdForTheNextRequest) {
    w.admob->LoadInterstitial("first");
    w.admob->LoadInterstitial("second");
    EXPECT_EQ(w.admobPkg.interstitials.size(), 1u);
    EXPECT_EQ(w.admob->interstitialID, "second");
    w.admobPkg.LastInterstitial().OnAdFailedToLoad.Raise("No fill");
    w.Frames(1);
    EXPECT_TRUE(w.log.Contains("Admob full failed to load: No fill"));
    EXPECT_EQ(w.admobPkg.interstitials.size(), 1u) << "the retry waits";

    int ran = 0;
    w.admob->ShowFull([&] { ++ran; });
    EXPECT_EQ(ran, 1) << "nothing loaded: the callback runs at once";
    EXPECT_EQ(w.admobPkg.interstitials.size(), 1u) << "no second request while the retry waits";
    w.Advance(5.1);
    ASSERT_EQ(w.admobPkg.interstitials.size(), 2u);
    EXPECT_EQ(w.admobPkg.interstitials[1]->id, "second");
}

// A failed load is asked for again after 5 s, then 10, 20 ... at most 5 minutes
// apart, one request at a time; a load that succeeds starts the count again.
TEST_F(AdsAdapters, FailedLoadsAreRetriedWithAGrowingWait) {
    w.admob->LoadReward("v1");
    std::vector<double> gaps;
    double last = w.engine.Time();
    // Each round fails the request in flight, then moves the clock in quarter-second steps until
    // another request appears. The waits double from 5 up to 160; the seventh would be 320 and is
    // cut to 300, and the eighth stays there.
    for (int failures = 0; failures < 8; ++failures) {
        const std::size_t asked = w.admobPkg.video.requests.size();
        w.admobPkg.video.OnAdFailedToLoad.Raise("No fill");
        w.Frames(1);
        w.admob->LoadReward("v1");  // the game asking meanwhile adds no request
        while (w.admobPkg.video.requests.size() == asked) w.Advance(0.25);
        // Rounding absorbs the extra frame and the overshoot of up to one quarter-second step.
        gaps.push_back(std::round(w.engine.Time() - last));
        last = w.engine.Time();
    }
    EXPECT_EQ(gaps, (std::vector<double>{5, 10, 20, 40, 80, 160, 300, 300}));
    // This answers the request left over from the last round. The next failure then waits 5 s, not
    // 300.
    w.admobPkg.video.Load();
    w.Frames(1);
    w.admobPkg.video.OnAdFailedToLoad.Raise("No fill");
    w.Frames(1);
    const std::size_t asked = w.admobPkg.video.requests.size();
    w.Advance(5.1);
    EXPECT_EQ(w.admobPkg.video.requests.size(), asked + 1) << "back to 5 s after a load";

    w.fb->LoadInterstitial("fb-full");
    w.fbPkg.interstitials.back()->InterstitialAdDidFailWithError.Raise("No fill");
    w.fb->LoadInterstitial("fb-full");
    EXPECT_EQ(w.fbPkg.interstitials.size(), 1u);
    w.Advance(5.1);
    EXPECT_EQ(w.fbPkg.interstitials.size(), 2u) << "the other networks retry alike";
}

// A show before any load must not leave the caller waiting: the callback runs at once, and the
// call itself makes the first request.
TEST_F(AdsAdapters, AdmobShowFullWithoutAnyInterstitial) {
    int ran = 0;
    w.admob->ShowFull([&] { ++ran; });
    EXPECT_TRUE(w.log.Contains("interstitial null"));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(w.admobPkg.interstitials.size(), 1u);
}

TEST_F(AdsAdapters, AdmobRewardPaysOnceAndReloadsOnce) {
    w.admob->LoadReward("v1");
    w.admob->LoadReward("v1");
    w.admob->LoadReward("v1");
    // All loads share one video object, so handlers added on each LoadReward would pile up and run
    // several times per event.
    EXPECT_EQ(w.admobPkg.video.OnAdRewarded.Count(), 1) << "handlers go on the shared object once";
    EXPECT_EQ(w.admobPkg.video.requests.size(), 1u);
    w.admobPkg.video.Load();
    w.Frames(1);
    ASSERT_TRUE(w.admob->IsRewardReady());

    int paid = 0;
    w.admob->ShowReward([&] { ++paid; });
    ASSERT_EQ(w.admobPkg.video.shows, 1);
    // The three events arrive before a frame runs. Rewarded pays, completed makes request 2, and
    // closed adds none because request 2 is still unanswered.
    w.admobPkg.video.OnAdRewarded.Raise({"coins", 1});
    w.admobPkg.video.OnAdCompleted.Raise();
    w.admobPkg.video.OnAdClosed.Raise();
    w.Frames(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(w.admobPkg.video.requests.size(), 2u) << "completed reloads; the close finds it in flight";
    EXPECT_FALSE(w.admob->IsRewardReady());
    w.admobPkg.video.OnAdFailedToLoad.Raise("No fill");
    w.Frames(1);
    EXPECT_TRUE(w.log.Contains("Admob video FailedToLoad: No fill"));
}

TEST_F(AdsAdapters, AdmobShowRewardWithNothingLoadedReloadsAndKeepsNoCallback) {
    w.admob->LoadReward("v1");
    w.admobPkg.video.OnAdFailedToLoad.Raise("No fill");
    w.Frames(1);
    int paid = 0;
    w.admob->ShowReward([&] { ++paid; });
    EXPECT_EQ(w.admobPkg.video.shows, 0);
    EXPECT_EQ(w.admobPkg.video.requests.size(), 1u) << "the retry already waits";
    // The refused call leaves nothing behind that a later video's reward event could run. The
    // facebook adapter differs and stores the callback even when it cannot show.
    EXPECT_FALSE(static_cast<bool>(w.admob->onRewardComplete));
    w.Advance(5.1);
    EXPECT_EQ(w.admobPkg.video.requests.size(), 2u);
}

TEST_F(AdsAdapters, AdmobEventsAfterTheAdapterIsGoneAreDropped) {
    w.admob->LoadReward("v1");
    const std::size_t asked = w.admobPkg.video.requests.size();
    w.engine.DestroyNow(w.admob->GetElement());
    // Taken after the destruction, so lines logged while the adapter goes away do not count as
    // reactions to the events below.
    const std::size_t said = w.log.lines.size();
    // The handlers are still on the shared object; a live adapter would log
    // the failure, ask again at the completion and start its retry.
    w.admobPkg.video.OnAdFailedToLoad.Raise("No fill");
    w.admobPkg.video.OnAdCompleted.Raise();
    w.Frames(2);
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0) << "taken off the queue and dropped";
    EXPECT_EQ(w.log.lines.size(), said);
    w.Advance(6);
    EXPECT_EQ(w.admobPkg.video.requests.size(), asked);
}

TEST_F(AdsAdapters, FacebookInterstitialCallsBackAtTheImpressionAndLoadsAnother) {
    w.fb->LoadInterstitial("fb-full");
    auto first = w.fbPkg.interstitials.back();
    EXPECT_TRUE(first->registered);
    first->InterstitialAdDidLoad.Raise();
    EXPECT_TRUE(w.log.Contains("load full facebook"));
    ASSERT_TRUE(w.fb->IsInterstitialReady());

    int called = 0;
    w.fb->ShowInterstitial([&] { ++called; });
    EXPECT_EQ(first->shows, 1);
    // For facebook the impression does what the close does for admob: it runs the callback and
    // asks for the next ad.
    first->InterstitialAdWillLogImpression.Raise();
    EXPECT_EQ(called, 1) << "before the player closes it";
    EXPECT_FALSE(w.fb->IsInterstitialReady());
    ASSERT_EQ(w.fbPkg.interstitials.size(), 2u);
    EXPECT_EQ(w.fbPkg.interstitials[1]->id, "fb-full");

    w.fbPkg.interstitials[1]->InterstitialAdDidFailWithError.Raise("No fill");
    EXPECT_TRUE(w.log.Contains("load err No fill"));
}

TEST_F(AdsAdapters, FacebookRewardInvalidStoresTheCallbackReloadsAndShowsNothing) {
    w.fb->LoadReward("fb-v");
    EXPECT_TRUE(w.log.Contains("load_facebook_reward:fb-v"));
    int paid = 0;
    // With no valid video the callback is stored and the pending load is left alone. The later
    // ShowReward replaces that callback; both add to paid, so a final 1 shows that just one of
    // them ran.
    w.fb->ShowReward([&] { ++paid; });
    ASSERT_EQ(w.fbPkg.rewarded.size(), 1u) << "its load is still in flight: no second request";
    EXPECT_EQ(w.fbPkg.rewarded[0]->shows, 0);
    EXPECT_TRUE(static_cast<bool>(w.fb->OnRewardComplete));

    w.fbPkg.rewarded[0]->Load();
    w.fb->ShowReward([&] { ++paid; });
    ASSERT_EQ(w.fbPkg.rewarded[0]->shows, 1);
    w.fbPkg.rewarded[0]->RewardedVideoAdWillLogImpression.Raise();
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(w.log.Contains("reward video ad logged impression"));
    EXPECT_EQ(w.fbPkg.rewarded.size(), 2u) << "reloaded at the impression";
}

TEST_F(AdsAdapters, FacebookDisposesTheInterstitialItReplacesAndIgnoresItsLateEvents) {
    w.fb->LoadInterstitial("fb-full");
    auto first = w.fbPkg.interstitials.back();
    first->InterstitialAdDidLoad.Raise();
    w.fb->ShowInterstitial({});
    first->InterstitialAdWillLogImpression.Raise();  // the next one is asked for
    ASSERT_EQ(w.fbPkg.interstitials.size(), 2u);
    EXPECT_TRUE(first->disposed);
    // Readiness belongs to the current object. If the old object's handlers still counted, this
    // event would mark the second ad as ready before it had loaded.
    first->InterstitialAdDidLoad.Raise();  // late, from the object that was replaced
    EXPECT_FALSE(w.fb->IsInterstitialReady()) << "the new one has not loaded";
    w.fbPkg.interstitials[1]->InterstitialAdDidLoad.Raise();
    EXPECT_TRUE(w.fb->IsInterstitialReady());
}

TEST_F(AdsAdapters, FacebookDisposesItsObjectsWhenDestroyed) {
    w.fb->LoadInterstitial("fb-full");
    w.fb->LoadBanner("fb-b");
    w.fb->LoadBanner("fb-b2");
    EXPECT_TRUE(w.fbPkg.banners[0]->disposed) << "a new banner replaces the old one";
    auto banner = w.fbPkg.banners[1];
    auto interstitial = w.fbPkg.interstitials[0];
    w.engine.DestroyNow(w.fb->GetElement());
    EXPECT_TRUE(interstitial->disposed);
    EXPECT_TRUE(banner->disposed);
}

// Expected calls for one ShowResult: finish, skip and fail count the callbacks given to
// ShowRewardedAd, loadFail counts the adapter's own OnLoadRewardFail, and line is the text it
// logs.
struct UnityCase {
    unityads::ShowResult result;
    int finish, skip, fail, loadFail;
    const char* line;
};

TEST_F(AdsAdapters, UnityResultsRunOnlyTheirOwnActions) {
    const UnityCase cases[] = {
        {unityads::ShowResult::Finished, 1, 0, 0, 0, "The ad was successfully shown."},
        {unityads::ShowResult::Skipped, 0, 1, 0, 0, "The ad was skipped before reaching the end."},
        {unityads::ShowResult::Failed, 0, 0, 1, 1, "The ad failed to be shown."},
    };
    for (const auto& c : cases) {
        std::vector<std::string> order;
        // Set again in each round because the lambda refers to that round's order vector, which is
        // gone when the round ends.
        w.unity->OnLoadRewardFail = [&] { order.push_back("loadFail"); };
        // The fake's Show clears ready, so without this the second and third rounds would be
        // refused.
        w.unityPkg.ready = true;
        w.unity->ShowRewardedAd([&] { order.push_back("finish"); }, [&] { order.push_back("skip"); },
                                [&] { order.push_back("fail"); });
        w.unityPkg.Answer(c.result);
        auto count = [&](const char* s) { return static_cast<int>(std::count(order.begin(), order.end(), s)); };
        EXPECT_EQ(count("finish"), c.finish) << c.line;
        EXPECT_EQ(count("skip"), c.skip) << c.line;
        EXPECT_EQ(count("fail"), c.fail) << c.line;
        EXPECT_EQ(count("loadFail"), c.loadFail) << c.line;
        if (c.fail) {
            EXPECT_EQ(order, (std::vector<std::string>{"fail", "loadFail"}));
        }
        EXPECT_TRUE(w.log.Contains(c.line));
    }
    bool failedIsError = false;
    for (auto& l : w.log.lines) failedIsError |= l.text == "The ad failed to be shown." && l.level == LogLevel::Error;
    EXPECT_TRUE(failedIsError);
}

// The fake is not ready until a test says so, and Init does not change that. The refused show
// leaves _onFinish empty, so no later result can run it.
TEST_F(AdsAdapters, UnityNotReadyStoresNothing) {
    w.unity->Init("game-1");
    EXPECT_TRUE(w.log.Contains("load_unity_reward"));
    int ran = 0;
    w.unity->ShowRewardedAd([&] { ++ran; }, nullptr, nullptr);
    EXPECT_TRUE(w.log.Contains("Video is unavaiable!"));
    EXPECT_EQ(w.unityPkg.shows, 0);
    EXPECT_FALSE(static_cast<bool>(w.unity->_onFinish));
}

}  // namespace
}  // namespace wp::test
