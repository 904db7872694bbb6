// The four item buttons, the skill marker and the coin shop's purchases.
#include <gtest/gtest.h>

#include "gameui/CoinShop.h"
#include "tests/board/ItemTestUtil.h"

namespace wp {
namespace {

// One row per item. The member pointers are applied to the live screen as ui.*b.label, so the
// table can be constant while every pass builds a new UIGame; armed points at the static flag
// itself and is read anew at each check.
struct ButtonCase {
    const char* operation;
    std::string_view stockKey;
    bool* armed;
    Element* UIGame::*button;
    Element* UIGame::*label;
};

const ButtonCase kButtons[] = {
    {"OnClickButtonSkilPaw", StringData::PAWITEM, &SKILL::PAW, &UIGame::PosBtnPaw, &UIGame::numSkillPaw},
    {"OnClickButtonSkillRerange", StringData::RERANGEITEM, &SKILL::RERANGE, &UIGame::PosBtnExchange,
     &UIGame::numSkillRerange},
    {"OnClickButtonSkillBomb", StringData::BOMBITEM, &SKILL::BOMB, &UIGame::PosBtnBomb,
     &UIGame::numSkillBomb},
    {"OnClickButtonSkillRainBow", StringData::RAINBOWITEM, &SKILL::RAINBOW, &UIGame::PosBtnCatRainBow,
     &UIGame::numSkillRainBow},
};

// The flags are bools that add up as 0 or 1, so a sum of 1 proves that the pressed item is armed
// and the other three are not.
int ArmedCount() {
    return SKILL::PAW + SKILL::RERANGE + SKILL::BOMB + SKILL::RAINBOW;
}

TEST(ShopButtons, AnItemTakenByATapCannotBeHandedBack) {
    for (const ButtonCase& b : kButtons) {
        SCOPED_TRACE(b.operation);
        // Each pass ends with its item armed, so the next one relies on its new board starting
        // with nothing armed.
        ItemBoard t(KeepsAMove(NoMoveBoard()));
        GameHarness& h = t.Harness();
        PreferenceStore::SetInt(b.stockKey, 2);
        h.Click(b.operation);
        h.Tap(2, 2);     // green, so the pair that keeps a move stays
        h.RunFor(0.2f);  // the item is at work on the board
        ASSERT_TRUE(*b.armed);
        // The stock goes from 2 to 1 at the first press. This second press comes while the item is
        // working, so it must neither raise the stock to 2 nor clear the flag.
        h.Click(b.operation);
        EXPECT_EQ(Stock(b.stockKey), 1) << "no refund once used";
        EXPECT_TRUE(*b.armed) << "the press changes nothing";
        h.RunFor(5.0f);  // a rainbow of 25 cats is the longest
        EXPECT_FALSE(*b.armed);
        EXPECT_EQ(Stock(b.stockKey), 1);
        h.Click(b.operation);  // free again: arms the next one
        EXPECT_TRUE(*b.armed);
        EXPECT_EQ(Stock(b.stockKey), 0);
    }
}

TEST(ShopButtons, ArmingTakesOneAndDisarmingGivesItBack) {
    for (const ButtonCase& b : kButtons) {
        SCOPED_TRACE(b.operation);
        ItemBoard t(NoMoveBoard());
        GameHarness& h = t.Harness();
        UIGame& ui = t.Screen();
        PreferenceStore::SetInt(b.stockKey, 2);

        h.Click(b.operation);
        EXPECT_TRUE(*b.armed);
        EXPECT_EQ(ArmedCount(), 1);
        EXPECT_EQ(Stock(b.stockKey), 1);
        EXPECT_EQ(LabelText(ui.*b.label), "1");
        EXPECT_EQ(t.sounds.Count(&Audiomanager::clipUseSkill), 1);
        ASSERT_EQ(MarkersShown(), 1);
        // The marker count is asserted first because front() on an empty list is undefined.
        const Vec2 marker = PoolManager::Instance->lCatSkill.front()->Position().XY();
        const Vec2 button = (ui.*b.button)->Position().XY();
        EXPECT_NEAR(marker.x, button.x, 0.01f);
        EXPECT_NEAR(marker.y, button.y, 0.01f);

        h.Click(b.operation);
        EXPECT_FALSE(*b.armed);
        EXPECT_EQ(Stock(b.stockKey), 2);
        EXPECT_EQ(LabelText(ui.*b.label), "2");
        EXPECT_EQ(MarkersShown(), 0);
        // The sounds are not cleared between the two presses, so a total still at 1 means the
        // second press added none.
        EXPECT_EQ(t.sounds.Count(&Audiomanager::clipUseSkill), 1) << "disarming plays no skill sound";
    }
}

TEST(ShopButtons, APressWhileAnotherItemIsArmedDoesNothing) {
    ItemBoard t(NoMoveBoard());
    GameHarness& h = t.Harness();
    h.Click("OnClickButtonSkillBomb");
    ASSERT_TRUE(SKILL::BOMB);
    // Read after arming, so this is the stock with one bomb already taken.
    const int bombs = Stock(StringData::BOMBITEM);
    // Drops the sound of arming the bomb, so that the final check hears only the refused presses.
    t.sounds.Clear();
    for (const ButtonCase& b : kButtons) {
        // The bomb's own button is left out because pressing it again would disarm it and give the
        // bomb back.
        if (b.armed == &SKILL::BOMB) continue;
        const int stock = Stock(b.stockKey);
        h.Click(b.operation);
        EXPECT_FALSE(*b.armed) << b.operation;
        EXPECT_EQ(Stock(b.stockKey), stock) << b.operation;
    }
    EXPECT_TRUE(SKILL::BOMB);
    EXPECT_EQ(Stock(StringData::BOMBITEM), bombs);
    EXPECT_EQ(MarkersShown(), 1);
    EXPECT_TRUE(t.sounds.heard.empty()) << "no feedback at all";
}

TEST(ShopButtons, AnEmptyStockOpensTheShopAndAPurchaseLetsTheButtonArm) {
    ItemBoard t(NoMoveBoard());
    GameHarness& h = t.Harness();
    UIGame& ui = t.Screen();
    PreferenceStore::SetInt(StringData::RAINBOWITEM, 0);
    // Exactly the rainbow's price in kPurchases, so the one purchase below can be paid for.
    PreferenceStore::SetInt(StringData::COIN, 350);

    h.Click("OnClickButtonSkillRainBow");
    EXPECT_FALSE(SKILL::RAINBOW);
    EXPECT_EQ(Stock(StringData::RAINBOWITEM), 0);
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipUseSkill), 1);
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipButtonClick), 1);
    EXPECT_EQ(MarkersShown(), 0);
    ASSERT_TRUE(ui.Shop->ActiveSelf());
    CoinShop* shop = ui.Shop->GetComponent<CoinShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(LabelText(shop->txtCoin), "350") << "the shop shows the balance when it opens";

    h.RunFor(0.3f);
    EXPECT_NEAR(ui.Shop->Children().front()->AnchoredPosition().y, 0, 0.01f);
    h.Click("BuyCoinItemCatRainBow");
    EXPECT_EQ(LabelText(ui.numSkillRainBow), "1");
    h.Click("OnClickCloseShop");
    // The shop is checked as closed only after this wait, not in the same frame as the click.
    h.RunFor(0.3f);
    EXPECT_FALSE(ui.Shop->ActiveSelf());
    h.Click("OnClickButtonSkillRainBow");
    EXPECT_TRUE(SKILL::RAINBOW);
    // The purchase raised the stock from 0 to 1 and arming took that one, which leaves 0 again.
    EXPECT_EQ(Stock(StringData::RAINBOWITEM), 0);
}

TEST(ShopButtons, AnArmedItemLeftUnusedIsLostWithTheScreen) {
    ItemBoard t(NoMoveBoard());
    GameHarness& h = t.Harness();
    h.Click("OnClickButtonSkillBomb");
    // Taken after arming, so an equal stock on the next board means the armed bomb was not
    // refunded.
    const int bombs = Stock(StringData::BOMBITEM);
    h.LoadScreen(1);
    EXPECT_EQ(MarkersShown(), 0) << "the marker went back to its pool";
    h.WaitForBoard();
    EXPECT_FALSE(SKILL::BOMB) << "the next board starts with nothing armed";
    EXPECT_EQ(Stock(StringData::BOMBITEM), bombs) << "and nothing given back";
}

// One shop offer: price is the cost in coins and items is how much a single purchase adds to the
// stock.
struct Purchase {
    const char* operation;
    int price;
    std::string_view stockKey;
    int items;
    Element* UIGame::*label;
};

const Purchase kPurchases[] = {
    {"BuyCoinItemPaw", 250, StringData::PAWITEM, 1, &UIGame::numSkillPaw},
    {"BuyCoinItemBomb", 200, StringData::BOMBITEM, 2, &UIGame::numSkillBomb},
    {"BuyCoinItemRerange", 200, StringData::RERANGEITEM, 2, &UIGame::numSkillRerange},
    {"BuyCoinItemCatRainBow", 350, StringData::RAINBOWITEM, 1, &UIGame::numSkillRainBow},
};

TEST(ShopPurchases, ExactPriceBuysAndOneCoinShortBuysNothing) {
    for (const Purchase& p : kPurchases) {
        // Both sides of the price limit. For the bomb, 200 coins become 0 and the stock goes from
        // 3 to 5; with 199 coins both the balance and the stock of 3 stay as they were.
        for (int shortBy : {0, 1}) {
            SCOPED_TRACE(std::string(p.operation) + (shortBy ? " one coin short" : " exact price"));
            ItemBoard t(NoMoveBoard());
            GameHarness& h = t.Harness();
            UIGame& ui = t.Screen();
            PreferenceStore::SetInt(StringData::COIN, p.price - shortBy);
            PreferenceStore::SetInt(p.stockKey, 3);
            // The values above were written straight to the store, so the labels are refreshed by
            // hand; a refused purchase is still expected to show them correctly.
            ui.UpdateText();
            ui.checkTextSkill();
            h.Click("OnClickButtonShop");
            h.RunFor(0.3f);
            // Leaves out whatever opening the shop played, so the count below belongs to the
            // purchase alone.
            t.sounds.Clear();
            CoinShop& shop = *ui.Shop->GetComponent<CoinShop>();

            h.Click(p.operation);
            const bool bought = shortBy == 0;
            // In the refused case shortBy is 1, so price - 1 is the untouched starting balance.
            EXPECT_EQ(PreferenceStore::GetInt(StringData::COIN), bought ? 0 : p.price - 1);
            EXPECT_EQ(Stock(p.stockKey), bought ? 3 + p.items : 3);
            EXPECT_EQ(LabelText(ui.*p.label), std::to_string(Stock(p.stockKey)));
            EXPECT_EQ(LabelText(ui.Coin), bought ? "0" : std::to_string(p.price - 1))
                << "the coin label shows the balance just spent";
            // The shop has its own coin label besides the screen's, and both must agree after
            // either outcome.
            EXPECT_EQ(LabelText(shop.txtCoin), LabelText(ui.Coin));
            EXPECT_EQ(t.sounds.Count(&Audiomanager::Moew), bought ? 1 : 0);
            EXPECT_TRUE(ui.Shop->ActiveSelf()) << "the shop stays open either way";
        }
    }
}

}  // namespace
}  // namespace wp
