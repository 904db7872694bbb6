// The game screen on every supported phone and on three it falls back for:
// the HUD, the board, the item row and the banner strip each keep their own
// place on screen, the board is as large as that room allows, every button is
// thumb-sized, and the pause panel opens on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/PreferenceStore.h"
#include "engine/ScreenDensity.h"
#include "gameui/UIGame.h"
#include "persistence/StringData.h"
#include "tests/content/layout_support.h"

namespace wp::layout {
namespace {

class GameLayout : public ::testing::TestWithParam<Phone> {};

TEST_P(GameLayout, HudBoardItemsAndBannerEachKeepTheirPlace) {
    const Phone& phone = GetParam();
    Screen s(phone, 1, {{StringData::MODE, 1}});  // time mode: the HUD with its time bar
    ASSERT_NE(s.Find("Hud"), nullptr);
    ASSERT_NE(s.Find("Map"), nullptr);
    ASSERT_NE(s.Find("PanelSkill"), nullptr);
    const Box canvas = Canvas(s.GetEngine());
    const Box hud = Drawn(*s.Find("Hud"));
    const Box board = Drawn(*s.Find("Map"));
    const Box items = Drawn(*s.Find("PanelSkill"));
    const Box banner = s.Banner();

    struct Part {
        const char* name;
        Box box;
    };
    const Part parts[] = {{"HUD", hud}, {"board", board}, {"item row", items}, {"banner", banner}};
    for (const Part& p : parts) {
        EXPECT_FALSE(p.box.Empty()) << p.name;
        EXPECT_TRUE(p.box.Inside(canvas)) << p.name << " " << p.box << " leaves the screen " << canvas;
    }
    for (const Part& a : parts)
        for (const Part& b : parts)
            if (&a < &b) {
                EXPECT_FALSE(a.box.Overlaps(b.box))
                    << a.name << " " << a.box << " covers " << b.name << " " << b.box;
            }

    // The strip is a real banner's height on this phone, across the bottom edge.
    const float scale = s.GetEngine().CanvasScale();
    EXPECT_NEAR(banner.Height() * scale, DpToPx(phone.bannerDp, phone.dpi), 0.5f);
    EXPECT_NEAR(banner.b, canvas.b, 0.5f);
    EXPECT_NEAR(banner.Width(), canvas.Width(), 0.5f);

    // No smaller than it must be: the board fills the width or the height it has.
    const float room = hud.b - items.t;
    EXPECT_GT(std::max(board.Width() / canvas.Width(), board.Height() / room), 0.95f)
        << "board " << board << " in a room " << canvas.Width() << " wide and " << room << " high";

    s.ExpectButtonsFit(s.GetEngine().ScreenRoot(), "game screen");

    // The labels at their longest: a late level, a rich player, a full stock.
    const std::pair<std::string_view, int> kLong[] = {
        {StringData::CURRENT, 98},           {StringData::COIN, 99999},
        {StringData::SCOREUSETIME, 1234560}, {StringData::HIGHSCORETIME, 9876540},
        {StringData::PAWITEM, 99},           {StringData::RERANGEITEM, 99},
        {StringData::BOMBITEM, 99},          {StringData::RAINBOWITEM, 99},
    };
    for (auto [key, value] : kLong) PreferenceStore::SetInt(key, value);
    s.h.Screen().UpdateText();
    s.h.Screen().checkTextSkill();
    s.h.Frame();
    s.ExpectTextsFit(s.GetEngine().ScreenRoot(), "game screen");
    s.Shoot("game");
}

// What the screen says over and around the board: each piece on screen, clear
// of the HUD's other pieces, the item row and the banner, its text in its box.
TEST_P(GameLayout, CalloutsAndHintsKeepClearOfWhatThePlayerNeeds) {
    Screen s(GetParam(), 1, {{StringData::MODE, 0}});  // score mode at the first level: the hint shows
    UIGame& ui = s.h.Screen();
    ASSERT_TRUE(ui.firstHint->ActiveSelf());
    const Box canvas = Canvas(s.GetEngine());
    const Box items = Drawn(*s.Find("PanelSkill"));
    const Box banner = s.Banner();
    const Box board = Drawn(*s.Find("Tray"));
    for (const char* piece : {"FirstHint", "TargetBar"}) {
        const Box box = Drawn(*s.Find(piece));
        EXPECT_TRUE(box.Inside(canvas)) << piece << " " << box;
        EXPECT_FALSE(box.Overlaps(board)) << piece << " " << box << " on the board";
        for (const char* other :
             {"Level", "Coins", "Target", "Best", "ScoreBox", "ButtonPause", "ButtonSound"})
            EXPECT_FALSE(box.Overlaps(Drawn(*s.Find(other)))) << piece << " " << box << " on " << other;
    }
    EXPECT_FALSE(Drawn(*s.Find("TargetBar")).Overlaps(Drawn(*s.Find("TimeMode"), true)))
        << "the bar on the clock";

    ui.ShowTimesUp();
    s.h.RunFor(0.4f);
    ui.levelIntro->SetAnchoredPosition({0, ui.levelIntro->AnchoredPosition().y});
    ui.levelIntro->SetActive(true);
    ui.purchaseFly->SetActive(true);
    for (Element* e : {ui.levelIntro, ui.timesUp, ui.purchaseFly}) {
        const Box box = Drawn(*e);
        EXPECT_TRUE(box.Inside(canvas)) << e->name << " " << box;
        EXPECT_FALSE(box.Overlaps(items)) << e->name << " " << box << " on the item row";
        EXPECT_FALSE(box.Overlaps(banner)) << e->name << " " << box << " on the banner";
        EXPECT_FALSE(box.Overlaps(Drawn(*s.Find("Hud")))) << e->name << " " << box << " on the HUD";
    }
    PreferenceStore::SetInt(StringData::CURRENT, 98);  // the longest intro
    ui.ShowLevelIntro();
    ui.LoadImgBarTime(0.5f);
    s.h.Frame();
    s.ExpectTextsFit(s.GetEngine().ScreenRoot(), "callouts");
    s.Shoot("callouts");
}

TEST_P(GameLayout, PausePanelOpensOnScreen) {
    Screen s(GetParam());
    s.h.Click("OnClickPauseGame");
    s.h.RunFor(1.0f);
    ExpectPanelFits(s, "Pause");
    s.Shoot("pause");
}

INSTANTIATE_TEST_SUITE_P(Phones, GameLayout, ::testing::ValuesIn(kPhones),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace wp::layout
