/*
 * Plays staged boards to their end and checks what follows: the stage banner, the reward offer
 * after a win, the revive offer after a loss and the lose panel. A test builds an EndWorld, puts
 * score, level or coins into the saved preferences and usually calls EndWithPair, whose tap adds
 * 200 points before the end is judged against the target. Buttons are then pressed, or an ad
 * network answers, and harness time runs on so that late effects show in the preferences and event
 * counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "gameui/REWARD.h"
#include "platform/services/AdOverlay.h"
#include "tests/gameui/end_world.h"

namespace wp::test {
namespace {

// Calls the win check by hand, so no board has to end. At Target(0) - 20 it must stay quiet; the
// step of 20 then meets the target exactly, which shows that equality already counts as reaching
// it.
TEST(StageClear, BannerShowsOnceWhenTheRunningScoreReachesTheTarget) {
    EndWorld w;
    UIGame& ui = w.Screen();
    EndWorld::SetPref(StringData::SCOREUSE, SCORE::Target(0) - 20);
    ui.checkGameWin();
    EXPECT_FALSE(EndWorld::Shown(ui.stagePanel));
    ui.ActionAddTextCoin(1);  // one step of 20: exactly the target
    w.h.RunFrames(2);
    EXPECT_TRUE(GAMEINFO::CLEAR);
    ASSERT_TRUE(EndWorld::Shown(ui.stagePanel));
    w.h.RunFor(2.0f);
    Element& banner = *ui.stagePanel->Children().front();
    const Vec2 rest = banner.AnchoredPosition();
    ui.ActionAddTextCoin(3);
    w.h.RunFrames(5);
    EXPECT_EQ(banner.AnchoredPosition(), rest) << "further points do not show it again";
    EXPECT_TRUE(EndWorld::Shown(ui.stagePanel));
    EXPECT_EQ(w.CatsLeft(), 100) << "the banner does not end the board";
}

TEST(RewardPanel, SkipPaysFourFliesTheCoinAndPlaysTheWinSequence) {
    EndWorld w;
    FakeAdmobInterstitial& full = w.ReadyInterstitial();
    EndWorld::SetPref(StringData::COIN, 7);
    w.EndWithPair(SCORE::Target(0), PairBoard());
    UIGame& ui = w.Screen();
    ASSERT_TRUE(EndWorld::Shown(ui.panelRewardCoin));
    // The skip label is one of the texts in sbuttonSkip, so whichever of them was picked is
    // accepted.
    const std::set<std::string> labels(ui.sbuttonSkip.begin(), ui.sbuttonSkip.end());
    EXPECT_EQ(labels.count(EndWorld::TextOf(ui.txtSkipCoin)), 1u);
    EXPECT_EQ(EndWorld::TextOf(ui.txtRewardLevel), "+4");
    EXPECT_EQ(EndWorld::TextOf(ui.txtRewardX2Ads), "+10");

    ui.numPawItem = 1;  // a paw tutorial showed on this board: its grant is paid again here
    const int paws = EndWorld::Pref(StringData::PAWITEM);
    w.h.Click("OnClickSkipRewardCoin");
    EXPECT_EQ(EndWorld::Pref(StringData::PAWITEM), paws + 1);
    EXPECT_EQ(EndWorld::TextOf(ui.numSkillPaw), std::to_string(paws + 1));
    EXPECT_EQ(EndWorld::Pref(StringData::COIN), 11);
    EXPECT_EQ(w.Count("Zindle_SKIP_REWARD_COIN"), 1);
    EXPECT_EQ(full.shows, 1) << "the skip asks for an interstitial";
    EXPECT_TRUE(EndWorld::Shown(ui.posReward));
    EXPECT_EQ(EndWorld::TextOf(ui.rewardDisPlay), "+4");
    EXPECT_EQ(ui.imgReward->GetImage()->sprite, ui.spCoin);
    // Were this press honoured as well, the balance would end at 15 and the skip event would be
    // counted twice.
    w.h.Click("OnClickSkipRewardCoin");  // a second press while the card slides away
    w.h.RunFor(0.3f);
    EXPECT_FALSE(EndWorld::Shown(ui.panelRewardCoin));
    w.h.RunFor(4.0f);
    EXPECT_FALSE(EndWorld::Shown(ui.posReward)) << "flown off and hidden";
    EXPECT_EQ(EndWorld::TextOf(ui.Coin), "11")
        << "the balance shows once the coins land, not with the next board";
    EXPECT_EQ(ui.posReward->AnchoredPosition().y, 0.0f);
    w.h.RunFor(14.0f);
    EXPECT_EQ(EndWorld::Pref(StringData::COIN), 11) << "paid once";
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 1) << "one win sequence";
    EXPECT_EQ(w.Count("Zindle_SKIP_REWARD_COIN"), 1);
}

// Finish deliveries of the won-level video: twice, or after the panel was skipped.
TEST(RewardPanel, VideoPaysTenOnceWhateverTheNetworkDelivers) {
    // Here coins is the whole balance expected at the end, since the world starts with none and
    // just one payment may count.
    struct Case {
        const char* what;
        bool skipFirst;
        int deliveries;
        int coins;
    };
    const Case cases[] = {
        {"one delivery", false, 1, REWARD::COINREWARD},
        {"a second delivery", false, 2, REWARD::COINREWARD},
        {"a delivery after the skip", true, 1, REWARD::COINREWARDLEVEL},
    };
    for (const Case& c : cases) {
        EndWorld w;
        w.UseAds({{}, {}, {{"unity", "game"}}});
        w.unityPkg.ready = true;
        w.EndWithPair(SCORE::Target(0), PairBoard());
        UIGame& ui = w.Screen();
        w.h.Click("OnClickRewardCoin");
        EXPECT_EQ(w.Count("Zindle_REWARD_COIN"), 1) << c.what;
        ASSERT_EQ(w.unityPkg.shows, 1) << c.what;
        EXPECT_TRUE(EndWorld::Shown(ui.panelRewardCoin)) << "no reward before the video's end; " << c.what;
        // The video is already showing when the skip pays its 4 coins, so the Finished that
        // follows must not add the 10.
        if (c.skipFirst) w.h.Click("OnClickSkipRewardCoin");
        for (int i = 0; i < c.deliveries; ++i) w.unityPkg.Answer(unityads::ShowResult::Finished);
        EXPECT_EQ(EndWorld::Pref(StringData::COIN), c.coins) << c.what;
        if (!c.skipFirst) {
            EXPECT_EQ(EndWorld::TextOf(ui.rewardDisPlay), "+10");
            EXPECT_TRUE(GAMEINFO::REWARD);
        }
        // The check above catches a double payment at delivery; those after this run catch one
        // made during the win sequence.
        w.h.RunFor(18.0f);
        EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 1) << "one win sequence; " << c.what;
        EXPECT_EQ(EndWorld::Pref(StringData::COIN), c.coins) << c.what;
        EXPECT_EQ(EndWorld::TextOf(ui.Coin), std::to_string(c.coins)) << c.what;
    }
}

// Samples the revive label each frame until the offer has closed.
std::vector<std::string> CountdownLabels(EndWorld& w, float seconds) {
    // Keeps a label only when it differs from the one before, so hundreds of frames shrink to a
    // handful of entries. The read comes before the frame, so the label already up at the call is
    // the first entry.
    std::vector<std::string> seen;
    for (int i = 0; i < static_cast<int>(seconds / GameHarness::kFrame); ++i) {
        std::string now = EndWorld::TextOf(w.Screen().txtTimeCoundown);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        w.h.Frame();
    }
    return seen;
}

// The coins land on the balance they paid into, never on the score, and the
// balance counts up from the old value as they land.
TEST(RewardPanel, TheCoinsFlyToTheCoinBalance) {
    EndWorld w;
    EndWorld::SetPref(StringData::COIN, 7);
    w.EndWithPair(SCORE::Target(0), PairBoard());
    UIGame& ui = w.Screen();
    w.h.Click("OnClickSkipRewardCoin");
    EXPECT_EQ(EndWorld::Pref(StringData::COIN), 11) << "credited at once";
    Element& shown = *ui.posReward;
    float nearestCoin = 1e9f, nearestScore = 1e9f;
    // The cap of 240 frames makes a card that never hides fail the check below instead of looping
    // for ever.
    for (int frame = 0; frame < 240 && shown.ActiveSelf(); ++frame) {
        const Vec2 at = shown.Position().XY();
        const Vec2 toCoin = at - ui.Coin->Position().XY(), toScore = at - ui.Score->Position().XY();
        nearestCoin = std::min(nearestCoin, std::hypot(toCoin.x, toCoin.y));
        nearestScore = std::min(nearestScore, std::hypot(toScore.x, toScore.y));
        ASSERT_EQ(EndWorld::TextOf(ui.Coin), "7") << "the old balance while the coins fly; frame " << frame;
        w.h.Frame();
    }
    EXPECT_FALSE(shown.ActiveSelf());
    EXPECT_LT(nearestCoin, 2.0f);
    EXPECT_GT(nearestScore, 150.0f);

    // Only changes are recorded, beginning with the 7 still shown, so a jump from 7 to 9 in one
    // frame would leave a gap in the list.
    std::vector<std::string> seen{EndWorld::TextOf(ui.Coin)};
    for (int frame = 0; frame < 60; ++frame) {
        w.h.Frame();
        if (seen.back() != EndWorld::TextOf(ui.Coin)) seen.push_back(EndWorld::TextOf(ui.Coin));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"7", "8", "9", "10", "11"}))
        << "counted up, one coin at a time";
}

// No button is pressed here, so the countdown has to close the offer itself and do what a skip
// does: log the skip event, ask for the interstitial and clear the grid before the lose panel
// comes up.
TEST(ReviveOffer, CountsDownToTheLosePanel) {
    EndWorld w;
    FakeAdmobInterstitial& full = w.ReadyInterstitial();
    EndWorld::SetPref(StringData::CURRENT, 2);
    w.EndWithPair(0, PairBoard());
    UIGame& ui = w.Screen();
    ASSERT_TRUE(EndWorld::Shown(ui.panelRewardScore));
    EXPECT_TRUE(TIMEGAME::CheckTimeReward);
    const std::set<std::string> labels(ui.sbuttonSkip.begin(), ui.sbuttonSkip.end());
    EXPECT_EQ(labels.count(EndWorld::TextOf(ui.txtSkipScore)), 1u);

    // The offer opened during the last frame of EndWithPair; CONTINUE(5) was its first label.
    std::vector<std::string> seen = CountdownLabels(w, 6.0f);
    const std::vector<std::string> expected = {"CONTINUE(5)", "CONTINUE(4)", "CONTINUE(3)",
                                               "CONTINUE(2)", "CONTINUE(1)", "CONTINUE(0)"};
    // The first label may have passed before sampling began, so the list is matched against the
    // end of the expected one: five entries from CONTINUE(4) on, six from CONTINUE(5).
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(expected.end() - static_cast<long>(seen.size()), expected.end()),
              seen);
    EXPECT_FALSE(TIMEGAME::CheckTimeReward);
    EXPECT_EQ(w.Count("Zindle_SKIP_REWARD_SCORE"), 1);
    EXPECT_EQ(full.shows, 1);
    EXPECT_FALSE(EndWorld::Shown(ui.panelRewardScore));
    EXPECT_FALSE(EndWorld::Shown(ui.Lose)) << "not before the grid is cleared";
    w.h.RunFor(15.0f);
    EXPECT_EQ(w.CatsLeft(), 0);
    EXPECT_TRUE(EndWorld::Shown(ui.Lose));
    EXPECT_EQ(w.Count("Zindle_SKIP_REWARD_SCORE"), 1);
    // The loss leaves the level where it was; it is the lose panel's button that resets it.
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 2);
}

TEST(ReviveOffer, LabelRoundsHalvesToEven) {
    EndWorld w;
    w.EndWithPair(0, PairBoard());
    UIGame& ui = w.Screen();
    // Each row sets the time a quarter second too high and runs one frame of that length, so the
    // label is drawn for 4.5, 3.5 and 0.5. These are exact in binary, so the ties are real;
    // rounding halves up would give 5, 4 and 1 instead.
    for (auto [left, label] : {std::pair{4.5f + 0.25f, "CONTINUE(4)"},
                               {3.5f + 0.25f, "CONTINUE(4)"},
                               {0.5f + 0.25f, "CONTINUE(0)"}}) {
        ui.timeRewardCoundown = left;
        w.h.GetEngine().Frame(0.25f);
        EXPECT_EQ(EndWorld::TextOf(ui.txtTimeCoundown), label) << left - 0.25f;
    }
}

TEST(ReviveOffer, SkipAfterTwoSecondsIsTheEndOfTheCountdown) {
    EndWorld w;
    w.EndWithPair(0, PairBoard());
    UIGame& ui = w.Screen();
    w.h.RunFor(2.0f);
    w.h.Click("OnClickSkipRewardScore");
    EXPECT_FALSE(TIMEGAME::CheckTimeReward);
    EXPECT_EQ(w.Count("Zindle_SKIP_REWARD_SCORE"), 1);
    // The label must stand still from here: a countdown left running would reach zero within the 4
    // seconds below and log a second skip.
    const std::string frozen = EndWorld::TextOf(ui.txtTimeCoundown);
    w.h.Click("OnClickSkipRewardScore");  // pressed again before the card has gone
    w.h.RunFor(4.0f);                     // past where the countdown would have ended
    EXPECT_EQ(w.Count("Zindle_SKIP_REWARD_SCORE"), 1);
    EXPECT_EQ(EndWorld::TextOf(ui.txtTimeCoundown), frozen);
    w.h.RunFor(14.0f);
    EXPECT_TRUE(EndWorld::Shown(ui.Lose));
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 0);
}

// No ads are set up, so the press is logged but no video starts. The offer must run on as if
// untouched: 5.5 seconds outlast it, and NEXT at 0 says no revive was used.
TEST(ReviveOffer, NoVideoReadyLeavesTheCountdownRunning) {
    EndWorld w;
    w.EndWithPair(0, PairBoard());
    w.h.Click("OnClickRewardScore");
    EXPECT_EQ(w.Count("Zindle_REWARD_LEVEL"), 1);
    EXPECT_TRUE(TIMEGAME::CheckTimeReward);
    EXPECT_EQ(EndWorld::TextOf(w.Screen().panelRewardScore->FindDeep("Info")), "No video yet, try again soon")
        << "the button says why nothing plays";
    w.h.RunFor(5.5f);
    EXPECT_EQ(w.Count("Zindle_SKIP_REWARD_SCORE"), 1);
    EXPECT_EQ(EndWorld::Pref(StringData::NEXT), 0);
}

// A video that ends without its reward hands the offer back to the countdown,
// which goes on from where it stood and runs out as usual.
TEST(ReviveOffer, AVideoEndingWithoutItsRewardLetsTheCountdownRunOut) {
    struct Ending {
        const char* what;
        void (*end)(EndWorld&);
    };
    const Ending endings[] = {
        {"unity skipped", [](EndWorld& w) { w.unityPkg.Answer(unityads::ShowResult::Skipped); }},
        {"unity failed to show", [](EndWorld& w) { w.unityPkg.Answer(unityads::ShowResult::Failed); }},
        {"admob closed early", [](EndWorld& w) { w.admobPkg.video.OnAdClosed.Raise(); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        EndWorld w;
        // The label's first word picks the network, so a new row has to start with unity or it
        // runs on admob.
        const bool unity = std::string_view(e.what).starts_with("unity");
        w.UseAds({{}, {}, {unity ? ContentAds{"unity", "game"} : ContentAds{"admob", "video"}}});
        if (unity)
            w.unityPkg.ready = true;
        else
            w.admobPkg.video.Load();
        w.h.Frame();
        w.EndWithPair(0, PairBoard());
        UIGame& ui = w.Screen();
        w.h.RunFor(1.0f);
        w.h.Click("OnClickRewardScore");
        EXPECT_FALSE(TIMEGAME::CheckTimeReward) << "held while the video plays";
        // About 4 of the 5 seconds are left when the video opens; a countdown still running behind
        // it would read CONTINUE(2) by now.
        w.h.RunFor(2.0f);
        const std::string held = EndWorld::TextOf(ui.txtTimeCoundown);
        EXPECT_EQ(held, "CONTINUE(4)");
        e.end(w);
        w.h.Frame();
        EXPECT_TRUE(TIMEGAME::CheckTimeReward) << "the countdown resumes";
        // This covers the 4 seconds that were left but not a fresh 5, so a countdown restarted
        // from the top would fail here.
        w.h.RunFor(4.2f);
        EXPECT_EQ(w.Count("Zindle_SKIP_REWARD_SCORE"), 1) << "the offer ran out";
        EXPECT_FALSE(EndWorld::Shown(ui.panelRewardScore));
        EXPECT_EQ(EndWorld::Pref(StringData::NEXT), 0);
    }
}

// The simulated networks serve the video: the revive moves on to the next level.
TEST(ReviveOffer, VideoFromTheStandInRevivesOnceAndTheNextLossGoesStraightOn) {
    EndWorld w(true);
    w.UseAds({{}, {}, {{"unity", "game"}}});
    // Gives the simulated network time to load its video, which takes it half a second.
    w.h.RunFor(1.0f);
    ASSERT_TRUE(w.ads.unity->IsVideoAvailable());
    EndWorld::SetPref(StringData::CURRENT, 3);
    // With the pair's 200 the score is 5200, still short of this level's target, so the board is
    // lost; that 5200 is what must carry over.
    w.EndWithPair(5000, PairBoard());
    UIGame& ui = w.Screen();
    ASSERT_TRUE(EndWorld::Shown(ui.panelRewardScore));

    w.h.RunFor(1.0f);
    w.h.Click("OnClickRewardScore");
    EXPECT_EQ(w.Count("Zindle_REWARD_LEVEL"), 1);
    EXPECT_FALSE(TIMEGAME::CheckTimeReward) << "the countdown holds while the video plays";
    w.h.RunFor(AdOverlay::kRewardSeconds + 0.2f);
    EXPECT_TRUE(EndWorld::Shown(ui.panelRewardScore)) << "paid at the video's end, not before";
    EXPECT_EQ(w.Count("Zindle_SKIP_REWARD_SCORE"), 0) << "the countdown did not run out behind the video";
    // The simulated ad pays when it is closed, not when its time is up; NEXT going to 1 marks the
    // revive as used.
    w.h.Click("AdClose");
    EXPECT_EQ(EndWorld::Pref(StringData::NEXT), 1);
    EXPECT_TRUE(GAMEINFO::REWARD);
    w.h.RunFor(17.0f);
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 4);
    EXPECT_EQ(w.Count("Zindle_LEVEL 4"), 1);
    EXPECT_EQ(EndWorld::Pref(StringData::SCOREUSE), 5200) << "the running score carries on";
    EXPECT_FALSE(EndWorld::Shown(ui.Lose));
    w.h.WaitForBoard();
    EXPECT_EQ(w.CatsLeft(), 100);

    // The revive is spent: the next lost board goes straight to the lose sequence.
    w.h.RunFor(3.0f);
    // NEXT is still 1 from the revive, so this loss brings no offer and CURRENT stays at 4.
    w.EndWithPair(5200, PairBoard());
    EXPECT_FALSE(EndWorld::Shown(ui.panelRewardScore));
    w.h.RunFor(16.0f);
    EXPECT_TRUE(EndWorld::Shown(ui.Lose));
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 4);
}

// NEXT at 1 means the revive is already used, so the loss leads to the lose panel with no offer to
// wait out.
TEST(LosePanel, PlayAgainStartsAFreshGameAtLevelOne) {
    EndWorld w;
    EndWorld::SetPref(StringData::CURRENT, 3);
    EndWorld::SetPref(StringData::NEXT, 1);
    EndWorld::SetPref(StringData::SCOREUSETIME, 900);
    EndWorld::SetPref(StringData::COIN, 12);
    w.EndWithPair(4000, PairBoard());
    w.h.RunFor(16.0f);
    UIGame& ui = w.Screen();
    ASSERT_TRUE(EndWorld::Shown(ui.Lose));
    w.h.Click("OnClickButtonContinue");
    // Both running scores go back to zero, the normal one and the timed mode's 900, along with the
    // level and the used revive. Coins outlive a game, so the 12 stay.
    for (std::string_view key : {StringData::NEXT, StringData::CONTINUE, StringData::SCOREUSE,
                                 StringData::SCOREUSETIME, StringData::CURRENT})
        EXPECT_EQ(EndWorld::Pref(key), 0) << key;
    EXPECT_EQ(EndWorld::Pref(StringData::COIN), 12);
    // The label counts levels from one, CURRENT from zero.
    EXPECT_EQ(EndWorld::TextOf(ui.stage), "1");
    EXPECT_EQ(EndWorld::TextOf(ui.Score), "0");
    w.h.RunFor(0.3f);
    EXPECT_FALSE(EndWorld::Shown(ui.Lose));
    w.h.WaitForBoard();
    EXPECT_EQ(w.CatsLeft(), 100);
    // The revive is offered again.
    w.h.RunFor(3.0f);
    w.EndWithPair(0, PairBoard());
    EXPECT_TRUE(EndWorld::Shown(ui.panelRewardScore));
}

}  // namespace
}  // namespace wp::test
