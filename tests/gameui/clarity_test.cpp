// What tells a player where they stand and answers what they do: the target
// bar, the level intro, the clock's seconds and warning, the end of the clock,
// the lose panel's score, the first level's hint, and the answers to taps and
// presses that do nothing.
#include <gtest/gtest.h>

#include "board/CatItem.h"
#include "gameui/CoinShop.h"
#include "tests/board/ItemTestUtil.h"

namespace wp {
namespace {

// Reads the filled share of a bar, from 0 to 1. The element must carry an image.
float Fill(const Element* e) {
    return e->GetImage()->fillAmount;
}

TEST(Clarity, TheTargetBarRunsFromTheLevelsStartToItsTarget) {
    // The bar measures progress from the previous level's target to this level's own, with level 0
    // starting from no points. Level 2 spans 12000 points, so 6000 past the target before it is
    // half. A score beyond the target stays at 1.
    const struct {
        int level, score;
        float fill;
    } cases[] = {
        {0, 0, 0},
        {0, SCORE::Target(0) / 2, 0.5f},
        {1, SCORE::Target(0), 0},
        {1, SCORE::Target(1), 1},
        {1, SCORE::Target(1) + 5000, 1},
        {2, SCORE::Target(1) + 6000, 0.5f},
    };
    GameHarness h;
    UIGame& ui = h.Screen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // UpdateText works from the stored level and score, so both are written before it is
        // called.
        PreferenceStore::SetInt(StringData::CURRENT, c.level);
        PreferenceStore::SetInt(StringData::SCOREUSE, c.score);
        ui.UpdateText();
        EXPECT_NEAR(Fill(ui.goalBar), c.fill, 0.001f);
    }
    // It follows the counter step by step.
    PreferenceStore::SetInt(StringData::CURRENT, 0);
    PreferenceStore::SetInt(StringData::SCOREUSE, 0);
    ui.UpdateText();
    ui.ActionAddTextCoin(63);  // 1260 points: a tenth of the first target
    // After thirty frames the count is still under way, so the bar must be strictly between empty
    // and a tenth. Seventy frames are enough to finish it.
    h.RunFrames(30);
    EXPECT_GT(Fill(ui.goalBar), 0.01f);
    EXPECT_LT(Fill(ui.goalBar), 0.1f);
    h.RunFrames(40);
    EXPECT_NEAR(Fill(ui.goalBar), 0.1f, 0.001f);
}

TEST(Clarity, EachBoardDropsInWithItsLevelAndTarget) {
    // The screen is not loaded at construction, so that the level can be stored first and the
    // intro is built from it. Levels are stored from 0, so 2 is shown as LEVEL 3.
    GameHarness h{GameHarness::Options{.load = false}};
    PreferenceStore::SetInt(StringData::CURRENT, 2);
    h.LoadScreen(1);
    UIGame& ui = h.Screen();
    h.RunFor(1.0f);
    EXPECT_TRUE(ui.levelIntro->ActiveSelf());
    EXPECT_EQ(LabelText(ui.txtLevelIntro), "LEVEL 3 \u2014 reach " + std::to_string(SCORE::Target(2)));
    EXPECT_NEAR(ui.levelIntro->AnchoredPosition().x, 0, 0.5f) << "in the middle while the board lands";
    h.RunFor(1.8f);
    EXPECT_FALSE(ui.levelIntro->ActiveSelf()) << "gone before the board takes taps";
}

TEST(Clarity, TheTimeBarCountsSecondsWarnsAndSaysTimesUp) {
    GameHarness h;
    UIGame& ui = h.Screen();
    // The fill is the share of 300 seconds left, and the label turns it back into seconds. The
    // warning begins at 30 itself, with 31 as the last value without it.
    const struct {
        float fill;
        const char* label;
        bool warning;
    } cases[] = {{1, "300", false},
                 {61.0f / 300, "61", false},
                 {31.0f / 300, "31", false},
                 {30.0f / 300, "30", true},
                 {9.0f / 300, "9", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ui.LoadImgBarTime(c.fill);
        EXPECT_EQ(LabelText(ui.timeLeft), c.label);
        EXPECT_EQ(ui.loadTimeCoown->GetImage()->color == UIGame::kWarningColour, c.warning);
        EXPECT_FALSE(ui.timesUp->ActiveSelf());
    }
    // The real clock running out, in time mode: the words come before the board clears.
    PreferenceStore::SetInt(StringData::MODE, 1);
    // The board has to have landed before its clock is shortened. Running 0.6 s on a clock of 0.5
    // s then takes it past zero, and the label still reads 0.
    h.WaitForBoard();
    h.Board().TimeGame = 0.5f;
    h.RunFor(0.6f);
    EXPECT_TRUE(ui.timesUp->ActiveSelf());
    EXPECT_EQ(LabelText(ui.timeLeft), "0");
    auto catsLeft = [&] {
        int left = 0;
        // Adds 1 for a cell that exists and is not empty; the null check has to come first.
        for (CatItem* c : h.Board().catItems) left += c && !c->IsEmpty();
        return left;
    };
    // Counted once the time is up, as the reference for both checks: the same number a second
    // later, and fewer after two more.
    const int atTheEnd = catsLeft();
    h.RunFor(1.0f);
    EXPECT_EQ(catsLeft(), atTheEnd) << "the board waits under the words before it clears";
    h.RunFor(2.0f);
    EXPECT_FALSE(ui.timesUp->ActiveSelf());
    EXPECT_LT(catsLeft(), atTheEnd);
}

TEST(Clarity, GameOverShowsTheScoreReachedAndTheBest) {
    GameHarness h;
    UIGame& ui = h.Screen();
    // The score is kept below the best, so labels fed from the wrong value would show.
    PreferenceStore::SetInt(StringData::SCOREUSE, 8420);
    PreferenceStore::SetInt(StringData::HIGHSCORE, 30100);
    ui.OnOpenGameLosepanel();
    EXPECT_EQ(LabelText(ui.txtLoseScore), "Score 8420");
    EXPECT_EQ(LabelText(ui.txtLoseBest), "Best 30100");
}

TEST(Clarity, TheFirstLevelSaysHowToPlayUntilTheFirstPop) {
    // The only pair painted in is at (0,0) and (0,1). A tap on a lone cat is not a pop and leaves
    // the hint up; popping the pair takes it down.
    ItemBoard w(KeepsAMove(Paint(NoMoveBoard(), {{0, 0}, {0, 1}}, 'Y')));
    UIGame& ui = w.Screen();
    EXPECT_TRUE(ui.firstHint->ActiveSelf());
    w.Harness().Tap(5, 5);  // a lone cat
    w.Harness().RunFor(0.5f);
    EXPECT_TRUE(ui.firstHint->ActiveSelf());
    w.Harness().Tap(0, 0);
    w.Harness().RunFor(0.5f);
    EXPECT_FALSE(ui.firstHint->ActiveSelf());
    PreferenceStore::SetInt(StringData::CURRENT, 1);
    // Sets the screen up again with the second level stored, which must not bring the hint back.
    ui.UIGameInit();
    EXPECT_FALSE(ui.firstHint->ActiveSelf()) << "never past the first level";
}

TEST(Clarity, ALoneCatWigglesWithASoftSoundAndChangesNothing) {
    ItemBoard w(KeepsAMove(NoMoveBoard()));
    const std::string board = w.Harness().BoardText();
    Element& cat = w.Harness().Cell(5, 5)->GetElement();
    w.Harness().Tap(5, 5);
    EXPECT_EQ(w.sounds.Count(&Audiomanager::NoMatch), 1);
    // Four frames in, the wiggle is under way. Half a second more is enough for it to end, and the
    // rotation must then be exactly 0, with no remainder left on the cat.
    w.Harness().RunFrames(4);
    EXPECT_NE(cat.rotation, 0.0f) << "it wiggles";
    w.Harness().RunFor(0.5f);
    EXPECT_EQ(cat.rotation, 0.0f) << "and comes to rest upright";
    EXPECT_EQ(w.Harness().BoardText(), board);
}

TEST(Clarity, ABuyOutOfReachLooksDisabledAndShakesAndABoughtItemFliesToItsButton) {
    ItemBoard w(KeepsAMove(NoMoveBoard()));
    UIGame& ui = w.Screen();
    // The balance equals the bomb's price, which also checks that having exactly enough counts as
    // affordable.
    PreferenceStore::SetInt(StringData::COIN, COIN::COINBOMB);  // the bomb, and nothing dearer
    w.Harness().Click("OnClickButtonShop");
    w.Harness().RunFor(0.5f);
    CoinShop& shop = *ui.Shop->GetComponent<CoinShop>();
    EXPECT_EQ(shop.pillPaw->GetImage()->color, CoinShop::kUnaffordable);
    EXPECT_EQ(shop.pillRainbow->GetImage()->color, CoinShop::kUnaffordable);
    EXPECT_EQ(shop.pillBomb->GetImage()->color, Color::White());

    // The rest position is taken after the shop has had half a second to open, so that the later
    // comparisons see only the shake.
    const Vec3 rest = shop.pillPaw->LocalPosition();
    const int paws = Stock(StringData::PAWITEM);
    w.Harness().Click("BuyCoinItemPaw");
    w.Harness().RunFrames(6);
    EXPECT_NE(shop.pillPaw->LocalPosition(), rest) << "it shakes";
    // A refused buy leaves both the stock and the coins as they were, and answers with the same
    // sound as a lone cat.
    EXPECT_EQ(Stock(StringData::PAWITEM), paws);
    EXPECT_EQ(Stock(StringData::COIN), COIN::COINBOMB);
    EXPECT_EQ(w.sounds.Count(&Audiomanager::NoMatch), 1);
    w.Harness().RunFor(0.5f);
    EXPECT_EQ(shop.pillPaw->LocalPosition(), rest);

    w.Harness().Click("BuyCoinItemBomb");
    // The purchase empties the balance, and the bomb's own pill greys at once, without the shop
    // being opened again.
    EXPECT_EQ(Stock(StringData::COIN), 0);
    EXPECT_EQ(shop.pillBomb->GetImage()->color, CoinShop::kUnaffordable) << "greyed once spent";
    // An assertion that stops the test, as the checks below look inside the flying item.
    ASSERT_TRUE(ui.purchaseFly->ActiveSelf());
    EXPECT_EQ(LabelText(ui.purchaseFly->Find("Amount")), "+2");
    EXPECT_EQ(ui.purchaseFly->Find("Icon")->GetImage()->sprite,
              ui.PosBtnBomb->Find("Icon")->GetImage()->sprite);
    // At 0.68 s the item is almost at the end of its flight, within 10 units of the bomb button on
    // both axes. A tenth of a second later it has been hidden.
    w.Harness().RunFor(0.68f);
    EXPECT_NEAR(ui.purchaseFly->Position().x, ui.PosBtnBomb->Position().x, 10.0f);
    EXPECT_NEAR(ui.purchaseFly->Position().y, ui.PosBtnBomb->Position().y, 10.0f);
    w.Harness().RunFor(0.1f);
    EXPECT_FALSE(ui.purchaseFly->ActiveSelf());
}

}  // namespace
}  // namespace wp
