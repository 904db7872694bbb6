/*
 * Drives the game screen through its buttons and preferences and reads back labels, icons, panels
 * and hook counts. Preferences hold the level, mode, scores and switches, while the screen shows
 * them when it is set up or when a hook or counter updates it. Time is advanced by hand, so slides
 * and counters can be checked partway. The last tests leave the screen and enter it again, where
 * pooled cells must return and old listeners must be gone.
 */
#include <gtest/gtest.h>

#include "board/GameState.h"
#include "board/MapTouch.h"
#include "engine/Components.h"
#include "gameui/CoinShop.h"
#include "gameui/UIGame.h"
#include "tests/board/BoardTestUtil.h"

namespace wp {
namespace {

// The element must have a text component; there is no fallback for a missing one.
std::string LabelOf(Element* e) {
    return e->GetText()->text;
}

// The stored level counts from zero and the label from one, so CURRENT 1 shows as "2". Mode 1
// shows the time panel and reads its score and best from keys of their own.
TEST(Screen, LabelsFollowLevelAndMode) {
    GameHarness h;
    UIGame& ui = h.Screen();
    EXPECT_EQ(LabelOf(ui.stage), "1");
    EXPECT_EQ(LabelOf(ui.Goal), "12600");
    EXPECT_FALSE(ui.TimeMode->ActiveSelf());

    PreferenceStore::SetInt(StringData::CURRENT, 1);
    PreferenceStore::SetInt(StringData::MODE, 1);
    PreferenceStore::SetInt(StringData::SCOREUSETIME, 480);
    PreferenceStore::SetInt(StringData::HIGHSCORETIME, 900);
    // Called again by hand so that the labels pick up the preferences just written.
    ui.UIGameInit();
    EXPECT_EQ(LabelOf(ui.stage), "2");
    EXPECT_EQ(LabelOf(ui.Goal), "24600");
    EXPECT_TRUE(ui.TimeMode->ActiveSelf());
    EXPECT_EQ(LabelOf(ui.Score), "480");
    EXPECT_EQ(LabelOf(ui.HighScore), "900");
}

// Each step adds 20. The first is stored during the call itself, so the score is 120 before any
// frame runs, and thirteen steps end at 100 + 13 * 20 = 360. The best of 150 stays until the third
// step brings 160.
TEST(Screen, CounterOfThirteenStepsRaisesScoreAndBest) {
    GameHarness h;
    UIGame& ui = h.Screen();
    PreferenceStore::SetInt(StringData::SCOREUSE, 100);
    PreferenceStore::SetInt(StringData::HIGHSCORE, 150);
    ui.ActionAddTextCoin(13);
    int lastBest = 150;
    for (int step = 1; step <= 13; ++step) {
        EXPECT_EQ(RunningScore(), 100 + 20 * step);
        h.Frame();
        const int best = PreferenceStore::GetInt(StringData::HIGHSCORE);
        EXPECT_EQ(best, std::max(150, 100 + 20 * step));
        // The label is compared only when the best changes, as the 150 was written behind the
        // screen's back and may not be on it yet.
        if (best != lastBest) {
            EXPECT_EQ(LabelOf(ui.HighScore), std::to_string(best));
        }
        lastBest = best;
    }
    // A few more frames show that no fourteenth step follows.
    h.RunFrames(3);
    EXPECT_EQ(RunningScore(), 360);
    EXPECT_EQ(LabelOf(ui.Score), "360");
}

// Zero must not even start a routine, so the number running for the screen is compared as well as
// the score.
TEST(Screen, CounterOfNoStepsChangesNothing) {
    GameHarness h;
    UIGame& ui = h.Screen();
    PreferenceStore::SetInt(StringData::SCOREUSE, 100);
    const int routines = h.GetEngine().Routines().CountFor(&ui);
    ui.ActionAddTextCoin(0);
    EXPECT_EQ(h.GetEngine().Routines().CountFor(&ui), routines);
    h.RunFrames(2);
    EXPECT_EQ(RunningScore(), 100);
}

// The stored value works as a mute switch: 1 goes with the muted icon and 0 with the active one.
TEST(Screen, SoundButtonFlipsTheSwitchAndIcon) {
    GameHarness h;
    UIGame& ui = h.Screen();
    h.Click("OnClickButtonSound");
    EXPECT_EQ(PreferenceStore::GetInt(StringData::SOUND), 1);
    EXPECT_EQ(ui.imgSound->GetImage()->sprite, ui.spMuteSound);
    h.Click("OnClickButtonSound");
    EXPECT_EQ(PreferenceStore::GetInt(StringData::SOUND), 0);
    EXPECT_EQ(ui.imgSound->GetImage()->sprite, ui.spActiveSound);
}

// The pause flag flips at the click, while the panel needs time to slide. On closing it must stay
// active until the slide ends, so it is checked at 0.2 s and again at 0.3 s.
TEST(Screen, PausePanelSlidesAndHidesWhenDone) {
    GameHarness h;
    UIGame& ui = h.Screen();
    h.Click("OnClickPauseGame");
    EXPECT_TRUE(GAMEINFO::GAMEPAUSE);
    h.RunFor(0.3f);
    EXPECT_TRUE(ui.Pause->ActiveSelf());
    EXPECT_NEAR(ui.Pause->Children().front()->AnchoredPosition().y, 0, 0.01f);
    h.Click("OnClickUnPauseGame");
    EXPECT_FALSE(GAMEINFO::GAMEPAUSE);
    h.RunFor(0.2f);
    EXPECT_TRUE(ui.Pause->ActiveSelf()) << "still sliding away";
    h.RunFor(0.1f);
    EXPECT_FALSE(ui.Pause->ActiveSelf());
}

TEST(Screen, HooksBelongToTheLiveScreenOnly) {
    GameHarness h;
    h.WaitForBoard();
    // Leave through the main menu (which comes back to the game screen for now), then enter again.
    h.Click("OnClickPauseGame");
    h.RunFor(0.3f);
    h.Click("OnClickButtonMainMenu");
    h.Frame();
    // The board is 10 by 10, so a full pool holds 100 cells.
    EXPECT_EQ(PoolManager::Instance->CatsItem.size(), 100u) << "every cell went back to its pool";
    h.LoadScreen(1);
    h.Frame();

    // A listener left by the earlier screen would make a count 2, and a missing one would make it
    // 0.
    EXPECT_EQ(CoinShop::TextSkill.Count(), 1);
    EXPECT_EQ(MapTouch::DisPlayReward.Count(), 1);
    EXPECT_EQ(h.Board().SetUpUI.Count(), 1);
    EXPECT_EQ(h.Board().DisPlayReward.Count(), 1);

    // A count of one does not say whose listener it is; the new label text shows that it belongs
    // to the screen now in use.
    PreferenceStore::SetInt(StringData::BOMBITEM, 9);
    CoinShop::TextSkill.Invoke();
    EXPECT_EQ(LabelOf(h.Screen().numSkillBomb), "9");
}

// The same picture is reused for each number without leaving its queue, so digits left from a
// longer number must be gone when a shorter one follows: after 100, zero shows none.
TEST(Screen, ScoreDigitsShowLowestPlaceFirst) {
    GameHarness h;
    h.Frame();  // the pools fill when they start
    ASSERT_FALSE(PoolManager::Instance->scoreImagesQueue.empty());
    ScoreImage& img = *PoolManager::Instance->scoreImagesQueue.front();
    const std::pair<int, std::vector<int>> cases[] = {{420, {0, 2, 4}}, {100, {0, 0, 1}}, {0, {}}, {7, {7}}};
    for (const auto& [number, digits] : cases) {
        img.ScoreInIt(number);
        EXPECT_EQ(ShownDigits(img), digits) << number;
    }
    // Seven digits go in and five show: 7, 6, 5, 4, 3, with the leading 2 and 1 dropped.
    img.ScoreInIt(1234567);
    EXPECT_EQ(ShownDigits(img), (std::vector<int>{7, 6, 5, 4, 3})) << "only the lowest digits fit";
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

// Leaving while a move is still playing out must leave nothing of it behind:
// no routine of the old board, no tween on a pooled cell.
class LeaveMidMove : public ::testing::TestWithParam<float> {};

// A column of seven cats is popped and the screen is left at the given moment, once by way of the
// main menu and once by loading the game screen over itself. Each pass builds its own board, so
// the second does not start from what the first left.
TEST_P(LeaveMidMove, ThroughTheMainMenuOrAScreenLoad) {
    for (bool viaMenu : {true, false}) {
        ReadyBoard b(Paint(NoMoveBoard(), ColumnCells(4, 3, 9), 'Y'));
        b.h.Tap(9, 4);
        b.h.RunFor(GetParam());
        if (viaMenu) {
            b.h.Screen().OnClickButtonMainMenu();
            b.h.Frame();
            EXPECT_EQ(b.h.GetEngine().CurrentScreen(), 0) << "the main menu is the home screen";
            b.h.LoadScreen(1);
        } else {
            b.h.LoadScreen(1);
        }
        // Counted before the new board is dealt, while all 100 cells should be in the pool; one
        // still held by the old move would be short here.
        EXPECT_EQ(PoolManager::Instance->CatsItem.size(), 100u);
        b.h.WaitForBoard();
        EXPECT_FALSE(TouchCat::touchCat);
        // A dot would mean an empty cell, such as one carried over from the interrupted pop.
        EXPECT_EQ(b.h.BoardText().find('.'), std::string::npos) << "a fresh, full board";
    }
}

// Popping, just after the settle step (falls under way), during the column slide.
INSTANTIATE_TEST_SUITE_P(Screen, LeaveMidMove, ::testing::Values(0.35f, 0.78f, 1.5f));

}  // namespace
}  // namespace wp
