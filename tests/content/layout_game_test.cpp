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
    const Box canvas = Canvas(s.engine());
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
    const float scale = s.engine().CanvasScale();
    EXPECT_NEAR(banner.Height() * scale, DpToPx(phone.bannerDp, phone.dpi), 0.5f);
    EXPECT_NEAR(banner.b, canvas.b, 0.5f);
    EXPECT_NEAR(banner.Width(), canvas.Width(), 0.5f);

    // No smaller than it must be: the board fills the width or the height it has.
    const float room = hud.b - items.t;
    EXPECT_GT(std::max(board.Width() / canvas.Width(), board.Height() / room), 0.95f)
        << "board " << board << " in a room " << canvas.Width() << " wide and " << room << " high";

    s.ExpectButtonsFit(s.engine().ScreenRoot(), "game screen");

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
    s.ExpectTextsFit(s.engine().ScreenRoot(), "game screen");
    s.Shoot("game");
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
