// The item tutorials: the card, the hint, finishing one, the free item, and a
// card left behind by leaving the screen.
#include <gtest/gtest.h>

#include "board/MapTouch.h"
#include "board/PoolManager.h"
#include "persistence/DataTutorials.h"
#include "tests/board/ItemTestUtil.h"

namespace wp {
namespace {

// A game screen entered at a level; the card check starts with it.
struct LevelScreen {
    GameHarness h{GameHarness::Options{.load = false}};
    explicit LevelScreen(int level, std::string_view done = {}) {
        PreferenceStore::SetInt(StringData::CURRENT, level);
        if (!done.empty()) PreferenceStore::SetInt(done, 1);
        h.LoadScreen(1);
    }
    UIGame& Ui() { return h.Screen(); }
};

bool AnyCard() {
    return TouchItemTutorials::BOMBTUTORIALS || TouchItemTutorials::EXCHAGETUTORIALS ||
           TouchItemTutorials::CATPAWTUTORIALS || TouchItemTutorials::CATRAINBOWTUTORIALS;
}

std::vector<Element*> Hints(UIGame& ui) {
    return {ui.touchBomb, ui.touchExchange, ui.touchPaw, ui.touchCatRainBow};
}

int HintsShown(UIGame& ui) {
    int shown = 0;
    for (Element* e : Hints(ui)) shown += e->ActiveSelf();
    return shown;
}

TEST(Tutorial, PawFromItsCardToTheFreeItemAfterTheNextTap) {
    LevelScreen s(1);
    GameHarness& h = s.h;
    UIGame& ui = s.Ui();
    HookCounter paid(MapTouch::DisPlayReward);
    h.WaitForBoard();  // 2.9 s

    // Before the card, a tap is an ordinary one and earns nothing.
    h.SetBoard(KeepsAMove(Paint(NoMoveBoard(), {{0, 0}, {0, 1}}, 'Y')));
    h.Tap(0, 0);
    EXPECT_EQ(h.Board().LCat.size(), 2u);
    EXPECT_FALSE(AnyCard());

    h.RunFor(0.2f);  // past 3 s
    ASSERT_TRUE(TouchItemTutorials::CATPAWTUTORIALS);
    EXPECT_TRUE(TouchItemTutorials::CHECKTUTORIALS);
    EXPECT_EQ(ui.numPawItem, 1);
    EXPECT_TRUE(ui.touchPaw->ActiveSelf());
    EXPECT_EQ(HintsShown(ui), 1);
    EXPECT_EQ(LabelText(ui.txtNameItemTutorials), ui.ItemClaw.nameItem);
    EXPECT_EQ(LabelText(ui.txtItemInfoTutorials), ui.ItemClaw.itemInfo);
    EXPECT_EQ(ui.imgTutorials->GetImage()->sprite, ui.ItemClaw.spItem);

    h.RunFor(1.05f);  // slid in, unfolded, wobbling
    EXPECT_NEAR(ui.posTutorials->AnchoredPosition().y, 0, 0.01f);
    EXPECT_GT(ui.touchPaw->localScale.x, 1.05f) << "the hint pulses";

    // Everything but the paw's own button waits for the card.
    h.SetBoard(KeepsAMove(Paint(NoMoveBoard(), {{0, 0}, {0, 1}}, 'Y')));
    const std::string board = h.BoardText();
    h.Tap(0, 0);
    EXPECT_FALSE(TouchCat::touchCat);
    EXPECT_EQ(h.BoardText(), board);
    const int bombs = Stock(StringData::BOMBITEM);
    h.Click("OnClickButtonSkillBomb");
    EXPECT_FALSE(SKILL::BOMB);
    EXPECT_EQ(Stock(StringData::BOMBITEM), bombs);
    EXPECT_EQ(paid.calls, 0);

    ASSERT_EQ(Stock(StringData::PAWITEM), 2);
    h.Click("OnClickButtonSkilPaw");
    EXPECT_EQ(PreferenceStore::GetInt(DataTutorials::CATPAW), 1);
    EXPECT_FALSE(AnyCard());
    EXPECT_EQ(HintsShown(ui), 0);
    EXPECT_TRUE(SKILL::PAW) << "the press arms the paw as usual";
    EXPECT_EQ(Stock(StringData::PAWITEM), 1);
    // The press wants the board next: the card is off it at once.
    h.RunFor(0.4f);
    EXPECT_NEAR(ui.posTutorials->AnchoredPosition().y, 1500, 0.01f);
    EXPECT_NEAR(ui.posTutorials->localScale.x, 0.2f, 0.001f);

    h.Tap(5, 3);
    EXPECT_TRUE(TouchCat::touchCat) << "the paw is at work";
    h.RunFor(1.4f);
    EXPECT_EQ(paid.calls, 0);
    h.RunFor(0.15f);
    EXPECT_EQ(paid.calls, 1);
    EXPECT_EQ(Stock(StringData::PAWITEM), 2) << "one left after arming, and the free one";
    EXPECT_EQ(LabelText(ui.numSkillPaw), "2");
    EXPECT_TRUE(ui.posReward->ActiveSelf());
    EXPECT_EQ(ui.imgReward->GetImage()->sprite, ui.ItemClaw.spItem);
    EXPECT_EQ(LabelText(ui.rewardDisPlay), "+1");
    const Vec3 button = ui.PosBtnPaw->Position();
    h.RunFor(3.7f);
    EXPECT_EQ(paid.calls, 1);
    EXPECT_NEAR(ui.posReward->Position().x, button.x, 30.0f) << "on its way to the paw's button";
    EXPECT_NEAR(ui.posReward->Position().y, button.y, 30.0f);
    h.RunFor(0.1f);
    EXPECT_FALSE(ui.posReward->ActiveSelf()) << "landed";
}

TEST(Tutorial, ButtonWithAnEmptyStockStillFinishesItAndOpensTheShop) {
    LevelScreen s(1);
    PreferenceStore::SetInt(StringData::PAWITEM, 0);
    s.h.RunFor(3.1f);
    ASSERT_TRUE(TouchItemTutorials::CATPAWTUTORIALS);
    s.Ui().OnClickButtonSkilPaw();
    EXPECT_EQ(PreferenceStore::GetInt(DataTutorials::CATPAW), 1);
    EXPECT_FALSE(AnyCard());
    EXPECT_FALSE(SKILL::PAW);
    EXPECT_TRUE(s.Ui().Shop->ActiveSelf());
    EXPECT_TRUE(TouchItemTutorials::CHECKTUTORIALS) << "the free item still waits for the next tap";
}

// A player quick on the button arms the shuffle in the first seconds; its card
// then comes up and asks for that same press, which must leave the item armed.
TEST(Tutorial, ThePressTheCardAsksForKeepsAnItemArmedBeforeTheCard) {
    LevelScreen s(2);
    GameHarness& h = s.h;
    h.WaitForBoard();  // 2.9 s
    h.Click("OnClickButtonSkillRerange");
    ASSERT_TRUE(SKILL::RERANGE);
    ASSERT_EQ(Stock(StringData::RERANGEITEM), 1);
    h.RunFor(0.2f);
    ASSERT_TRUE(TouchItemTutorials::EXCHAGETUTORIALS);
    h.RunFor(1.1f);

    h.Click("OnClickButtonSkillRerange");
    EXPECT_EQ(PreferenceStore::GetInt(DataTutorials::EXCHANGE), 1);
    EXPECT_FALSE(AnyCard());
    EXPECT_TRUE(SKILL::RERANGE) << "still armed for the tap the card asked for";
    EXPECT_EQ(Stock(StringData::RERANGEITEM), 1) << "paid once, not given back";
    ASSERT_NE(PoolManager::Instance, nullptr);
    EXPECT_EQ(PoolManager::Instance->lCatSkill.size(), 1u) << "the armed button keeps its marker";

    h.RunFor(2.1f);
    h.Click("OnClickButtonSkillRerange");
    EXPECT_FALSE(SKILL::RERANGE) << "a later press disarms as usual";
    EXPECT_EQ(Stock(StringData::RERANGEITEM), 2);
}

// A pause, the shop or an end of board in the card's first seconds opens its
// panel over the card, never under it with its buttons hidden.
TEST(Tutorial, TheCardLiesUnderEveryPanel) {
    LevelScreen s(1);
    UIGame& ui = s.Ui();
    Element* layer = ui.posTutorials->Parent();
    ASSERT_NE(layer, nullptr);
    for (Element* panel : {ui.Pause, ui.Shop, ui.panelRewardCoin, ui.panelRewardScore, ui.Lose}) {
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->Parent(), layer->Parent()) << panel->name;
        EXPECT_LT(layer->SiblingIndex(), panel->SiblingIndex()) << panel->name;
    }
}

// Pressed while the card is still sliding in, the card leaves from where it is
// without its wobble, so it does not hang over the score.
TEST(Tutorial, ACardPressedOnItsWayInLeavesAtOnce) {
    LevelScreen s(1);
    UIGame& ui = s.Ui();
    s.h.RunFor(3.1f);
    ASSERT_TRUE(TouchItemTutorials::CATPAWTUTORIALS);
    ASSERT_GT(ui.posTutorials->AnchoredPosition().y, 1.0f) << "still coming in";
    s.h.Click("OnClickButtonSkilPaw");
    EXPECT_FALSE(AnyCard());
    s.h.RunFor(0.4f);
    EXPECT_NEAR(ui.posTutorials->AnchoredPosition().y, 1500, 0.01f);
}

struct Offer {
    int level;
    std::string_view done;  // a tutorial already done, if any
    bool* card;             // the card expected, or none
    Element* UIGame::*hint;
    int UIGame::*grant;
};

void PrintTo(const Offer& o, std::ostream* os) {
    *os << "level " << o.level << (o.done.empty() ? "" : ", done: ") << o.done;
}

class TutorialOffer : public ::testing::TestWithParam<Offer> {};

TEST_P(TutorialOffer, OneCardAtItsOwnLevelWhileNotDone) {
    const Offer& o = GetParam();
    LevelScreen s(o.level, o.done);
    UIGame& ui = s.Ui();
    s.h.RunFor(2.9f);
    EXPECT_FALSE(AnyCard()) << "never before 3 s";
    s.h.RunFor(0.2f);
    if (!o.card) {
        EXPECT_FALSE(AnyCard());
        EXPECT_FALSE(TouchItemTutorials::CHECKTUTORIALS);
        EXPECT_EQ(HintsShown(ui), 0);
        EXPECT_EQ(ui.numBomItem + ui.numPawItem + ui.numExchangeItem + ui.numCatRainBowItem, 0);
        s.h.RunFor(1.0f);
        EXPECT_NEAR(ui.posTutorials->AnchoredPosition().y, 1500, 0.01f) << "the card stays away";
        return;
    }
    EXPECT_TRUE(*o.card);
    EXPECT_EQ(HintsShown(ui), 1);
    EXPECT_TRUE((ui.*o.hint)->ActiveSelf());
    EXPECT_EQ(ui.*o.grant, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialOffer,
    ::testing::Values(
        Offer{0, {}, nullptr, nullptr, nullptr}, Offer{5, {}, nullptr, nullptr, nullptr},
        Offer{1, DataTutorials::CATPAW, nullptr, nullptr, nullptr},
        Offer{1, DataTutorials::BOMB, &TouchItemTutorials::CATPAWTUTORIALS, &UIGame::touchPaw,
              &UIGame::numPawItem},
        Offer{2, {}, &TouchItemTutorials::EXCHAGETUTORIALS, &UIGame::touchExchange, &UIGame::numExchangeItem},
        Offer{3, {}, &TouchItemTutorials::BOMBTUTORIALS, &UIGame::touchBomb, &UIGame::numBomItem},
        Offer{4,
              {},
              &TouchItemTutorials::CATRAINBOWTUTORIALS,
              &UIGame::touchCatRainBow,
              &UIGame::numCatRainBowItem}));

TEST(Tutorial, ACardInterruptedByLeavingBlocksNothingAndComesBackAtItsLevel) {
    LevelScreen s(1);
    GameHarness& h = s.h;
    h.RunFor(3.5f);
    ASSERT_TRUE(TouchItemTutorials::CATPAWTUTORIALS);
    h.Screen().OnClickButtonMainMenu();
    h.Frame();
    EXPECT_FALSE(AnyCard()) << "the card went with its screen";
    EXPECT_EQ(PreferenceStore::GetInt(DataTutorials::CATPAW), 0) << "and the tutorial is not done";

    // The next board, at another level, takes taps.
    PreferenceStore::SetInt(StringData::CURRENT, 0);
    h.LoadScreen(1);
    h.WaitForBoard();
    h.RunFor(1.0f);
    h.SetBoard(KeepsAMove(Paint(NoMoveBoard(), {{0, 0}, {0, 1}}, 'Y')));
    h.Tap(0, 0);
    EXPECT_EQ(h.Board().LCat.size(), 2u);
    EXPECT_TRUE(TouchCat::touchCat) << "the pair is popping";

    // Back at its level the card is offered again.
    PreferenceStore::SetInt(StringData::CURRENT, 1);
    h.LoadScreen(1);
    h.RunFor(3.1f);
    EXPECT_TRUE(TouchItemTutorials::CATPAWTUTORIALS);
    EXPECT_TRUE(h.Screen().touchPaw->ActiveSelf());
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

// The card waits above the top edge, and on the tallest phones too.
TEST(Tutorial, TheCardRestsOutOfSightOnEveryScreen) {
    for (auto [w, hgt] : {std::pair{1080, 1920}, {720, 1440}, {1080, 2220}, {1440, 3040}, {1536, 2048}}) {
        GameHarness h(GameHarness::Options{.width = w, .height = hgt});
        const Element& card = *h.Screen().posTutorials;
        const float bottom = card.Position().y - card.RectSize().y / 2 * card.localScale.y;
        EXPECT_GT(bottom, h.GetEngine().CanvasSize().y / 2) << w << "x" << hgt;
    }
}

}  // namespace
}  // namespace wp
