/*
 * Plays the ad adapters against simulated networks and checks what the calling game would notice:
 * ready flags, the ad card, the close button, callbacks and log lines. A typical test loads an ad,
 * runs frames until the answer has crossed from the network thread to the main loop, shows the ad
 * and closes it. Game time moves only through frames, so half a second means thirty of them. Where
 * an event still has to cross threads, RunUntil or Settle must come before the check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads_sandbox_world.h"

namespace wp::test {
namespace {

TEST(AdsSandbox, AdmobInterstitialLoadsOffTheMainThreadShowsACardAndClosesOnClick) {
    SandboxWorld w;
    w.admob->LoadInterstitial("adm-full");
    std::atomic<bool> offMain{false};
    const auto mainThread = std::this_thread::get_id();
    // The request object exists as soon as LoadInterstitial returns, and no frame has run yet, so
    // the handler is in place before the latency is over. The flag is atomic because the handler
    // runs on the network thread.
    w.admob->interstitial->OnAdLoaded.Add([&] { offMain = std::this_thread::get_id() != mainThread; });
    w.RunFor(0.4f);
    EXPECT_FALSE(w.admob->IsInterstitialReady()) << "still within the latency";
    ASSERT_TRUE(w.RunUntil([&] { return w.admob->isInterstitialReady; }));
    EXPECT_TRUE(offMain);

    int closed = 0;
    w.admob->ShowFull([&] { ++closed; });
    w.Frames(1);
    ASSERT_TRUE(w.CloseShown()) << "an interstitial can be closed at once";
    auto& persistent = w.engine.PersistentRoot();
    EXPECT_EQ(persistent.Children().back()->name, "AdLayer") << "drawn above everything else";
    EXPECT_NE(w.engine.FindByName("AdCard"), nullptr);

    auto* before = w.admob->interstitial.get();
    w.ClickClose();
    // ClickClose runs one frame, which may be too few for the close event to come back through the
    // dispatcher, so the callback is awaited rather than checked at once.
    ASSERT_TRUE(w.RunUntil([&] { return closed == 1; }));
    EXPECT_NE(w.admob->interstitial.get(), before) << "a fresh request for the same id";
    EXPECT_EQ(w.engine.FindByName("AdCard"), nullptr);
    EXPECT_TRUE(w.RunUntil([&] { return w.admob->IsInterstitialReady(); }));
}

TEST(AdsSandbox, AdmobRewardedVideoCountsDownPaysOnceAndReloadsAfterTheClose) {
    SandboxWorld w;
    w.admob->LoadReward("adm-v");
    ASSERT_TRUE(w.RunUntil([&] { return w.admob->IsRewardReady(); }));
    int paid = 0;
    w.admob->ShowReward([&] { ++paid; });
    w.Frames(1);
    EXPECT_FALSE(w.CloseShown()) << "no close during the countdown";
    // Stops about 18 frames short of the countdown's end; the 0.5 s further down is 30 frames and
    // so carries it past the end.
    w.RunFor(AdOverlay::kRewardSeconds - 0.3f);
    w.Settle();
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(w.CloseShown());
    w.RunFor(0.5f);
    w.Settle();
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(w.admob->IsRewardReady()) << "the reload waits for the close";
    w.ClickClose();
    ASSERT_TRUE(w.RunUntil([&] { return w.admob->IsRewardReady(); }));
    w.Settle();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(w.log.Count("Admob video request id: adm-v"), 2);
}

TEST(AdsSandbox, NoFillGivesEachNetworksFailureLine) {
    SandboxSettings s = QuickSandbox();
    s.admob.fillInterstitial = s.admob.fillReward = false;
    s.facebook.fillInterstitial = s.facebook.fillReward = s.facebook.fillBanner = false;
    s.admob.failMessage = s.facebook.failMessage = "Sandbox says no";
    SandboxWorld w(s);
    w.admob->LoadInterstitial("a");
    w.admob->LoadReward("b");
    w.fb->LoadInterstitial("c");
    w.fb->LoadReward("d");
    w.fb->LoadBanner("e");
    w.RunFor(0.6f);
    w.Settle();
    for (const char* line : {"Admob full failed to load: Sandbox says no", "Admob video FailedToLoad: Sandbox says no",
                             "load err Sandbox says no", "facebook reward fail with: Sandbox says no",
                             "audience_fail_with_err:Sandbox says no"})
        EXPECT_TRUE(w.log.Contains(line)) << line;
    EXPECT_FALSE(w.admob->IsInterstitialReady());
    EXPECT_FALSE(w.admob->isFullRequesting);
    EXPECT_FALSE(w.admob->isVideoRequesting);
    EXPECT_FALSE(w.fb->IsInterstitialReady());
    EXPECT_FALSE(w.fb->IsRewardReady());
}

TEST(AdsSandbox, FacebookInterstitialCallsBackAtItsImpressionWhileTheCardIsUp) {
    SandboxWorld w;
    w.fb->LoadInterstitial("fb-full");
    ASSERT_TRUE(w.RunUntil([&] { return w.fb->IsInterstitialReady(); }));
    int called = 0;
    w.fb->ShowInterstitial([&] { ++called; });
    w.Frames(2);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(w.CloseShown());
    w.ClickClose();
    // The close must not bring a second call: the callback already ran at the impression, unlike
    // AdMob's, which comes with the close.
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(w.RunUntil([&] { return w.fb->IsInterstitialReady(); })) << "the next one loads";
}

TEST(AdsSandbox, FacebookRewardIsPaidAtTheImpression) {
    SandboxWorld w;
    w.fb->LoadReward("fb-v");
    ASSERT_TRUE(w.RunUntil([&] { return w.fb->IsRewardReady(); }));
    int paid = 0;
    w.fb->ShowReward([&] { ++paid; });
    w.Frames(2);
    EXPECT_EQ(paid, 1);
    // The payment came within two frames, but the close button still waits for the countdown, and
    // ClickClose asserts that it is shown.
    w.RunFor(AdOverlay::kRewardSeconds + 0.2f);
    w.ClickClose();
    EXPECT_EQ(paid, 1);
}

// One Unity outcome and what it must lead to. In each row of the table exactly one of the three
// callback counts is 1, so a show that reports two outcomes, or none, fails the test.
struct UnityRun {
    const char* showResult;
    bool card, closableAtOnce;
    int finish, skip, fail;
};

TEST(AdsSandbox, UnityShowEndsAsTheSandboxSays) {
    const UnityRun runs[] = {
        {"finished", true, false, 1, 0, 0},
        {"skipped", true, true, 0, 1, 0},
        {"failed", false, false, 0, 0, 1},
    };
    for (const auto& r : runs) {
        SandboxSettings s = QuickSandbox();
        s.unity.showResult = r.showResult;
        SandboxWorld w(s);
        w.unity->Init("game-1");
        ASSERT_TRUE(w.RunUntil([&] { return w.unity->IsVideoAvailable(); })) << r.showResult;
        int finish = 0, skip = 0, fail = 0;
        w.unity->ShowRewardedAd([&] { ++finish; }, [&] { ++skip; }, [&] { ++fail; });
        w.Frames(1);
        EXPECT_EQ(w.engine.FindByName("AdCard") != nullptr, r.card) << r.showResult;
        EXPECT_EQ(w.CloseShown(), r.closableAtOnce) << r.showResult;
        if (r.card) {
            // A finished video has to run its countdown before it can be closed; a skipped one
            // closes straight away, and a failed one has no card to close.
            if (!r.closableAtOnce) w.RunFor(AdOverlay::kRewardSeconds + 0.1f);
            w.ClickClose();
        }
        EXPECT_EQ(finish, r.finish) << r.showResult;
        EXPECT_EQ(skip, r.skip) << r.showResult;
        EXPECT_EQ(fail, r.fail) << r.showResult;
        EXPECT_TRUE(w.RunUntil([&] { return w.unity->IsVideoAvailable(); })) << "loads again by itself";
    }
}

TEST(AdsSandbox, AdmobBannerStaysHiddenUntilShownThenShowsAtTheBottom) {
    SandboxWorld w;
    w.admob->LoadBanner("adm-b", admob::AdSize::Banner(), admob::AdPosition::Bottom);
    ASSERT_TRUE(w.RunUntil([&] { return w.admob->IsBannerReady(); }));
    EXPECT_FALSE(w.sandbox->Overlay().BannerVisible());
    w.admob->ShowBanner();
    ASSERT_TRUE(w.sandbox->Overlay().BannerVisible());
    Element* strip = w.engine.FindByName("AdBanner");
    ASSERT_NE(strip, nullptr);
    // The canvas origin is its centre, so the bottom edge lies at minus half the height. With a
    // canvas 1000 high and a strip 100 high, the strip's y must be under -400, within one strip
    // height of the edge.
    EXPECT_LT(strip->Position().y, -w.engine.CanvasSize().y / 2 + strip->RectSize().y);
    w.admob->HideBanner();
    EXPECT_FALSE(w.sandbox->Overlay().BannerVisible());
}

TEST(AdsSandbox, ShuttingDownWithEventsInFlightIsQuiet) {
    CaptureSink log;  // outlives the world, so it hears the shutdown
    auto w = std::make_unique<SandboxWorld>();
    w->admob->LoadInterstitial("a");
    w->admob->LoadReward("b");
    w->RunFor(0.5f);  // answers handed to the network thread, maybe not yet raised
    const std::size_t said = log.lines.size();
    w.reset();
    Log::Deliver();  // and whatever the network thread said on its way out
    std::vector<std::string> after;
    // Copies the late lines out instead of comparing counts, so that a failure prints what was
    // said.
    for (std::size_t i = said; i < log.lines.size(); ++i) after.push_back(log.lines[i].text);
    EXPECT_EQ(after, std::vector<std::string>{});
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0) << "nothing left for a later run to find";
}

}  // namespace
}  // namespace wp::test
