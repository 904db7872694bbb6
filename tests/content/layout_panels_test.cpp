// The game screen's panels on every phone: the coin shop, the reward panel of a
// won level, the revive offer, the lose panel and the tutorial card open on
// screen above the banner strip, leave the score in sight, and have thumb-sized
// buttons and texts that fit; the stage-clear banner settles out of the way of
// the HUD and the board, as play goes on under it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/PreferenceStore.h"
#include "gameui/UIGame.h"
#include "persistence/DailyPlay.h"
#include "persistence/StringData.h"
#include "tests/content/layout_support.h"

namespace wp::layout {
namespace {

class PanelLayout : public ::testing::TestWithParam<Phone> {};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST_P(PanelLayout, EndPanelsAndShopOpenOnScreen) {
    Screen s(GetParam());
    ExpectEndPanelsAndShopFit(s, Lower);
}

TEST_P(PanelLayout, PauseCardAndTheSettingsOverItOpenOnScreen) {
    Screen s(GetParam());
    s.h.Click("OnClickPauseGame");
    s.Settle();
    ExpectPanelFits(s, "Pause");
    s.Shoot("pause");
    s.h.Click("OnClickOpenSettings");
    s.Settle();
    ExpectPanelFits(s, "PanelSettings");
    s.Shoot("settings");
    s.h.Click("OnClickCloseSettings");
    s.Settle();
    EXPECT_TRUE(s.Find("Pause")->ActiveSelf()) << "closing the settings goes back to the pause card";
}

// The daily board's notes at their longest: a practice, on the board and on its end.
TEST_P(PanelLayout, DailyBoardNotesFitOnTheBoardAndTheLosePanel) {
    Screen s(GetParam());
    UIGame& ui = s.h.Screen();
    DailyPlay::inPlay = true;
    DailyPlay::date = 20261226;
    PreferenceStore::SetInt(DailyPlay::RANKED, DailyPlay::date);
    ui.UIGameInit();
    s.h.Frame();
    ASSERT_TRUE(ui.dailyNote->ActiveInHierarchy());
    s.ExpectTextsFit(*ui.dailyNote, "daily note");
    Element* hud = s.Find("Hud");
    ASSERT_NE(hud, nullptr);
    s.ExpectTextsFit(*hud, "daily board");
    s.Shoot("daily");
    s.h.RunFor(3.0f);  // the board's title card slides away
    ui.OnOpenGameLosepanel();
    s.Settle();
    ASSERT_TRUE(ui.txtLoseNote->ActiveInHierarchy());
    ExpectPanelFits(s, "Lose");
    s.Shoot("daily-end");
}

TEST_P(PanelLayout, TutorialCardOpensOnScreen) {
    Screen s(GetParam(), 1, {{StringData::CURRENT, 1}});  // the paw's card comes at the second level
    s.h.RunFor(1.5f);
    ExpectPanelFits(s, "Tutorial");
    // The hand points at its button fully on screen, above the banner, even at
    // the top of its pulse.
    Element* hand = s.h.Screen().touchPaw;
    ASSERT_TRUE(hand && hand->ActiveInHierarchy());
    const float pulse = 1.2f / hand->localScale.x;
    const Box at = Drawn(*hand);
    const float cx = (at.l + at.r) / 2, cy = (at.b + at.t) / 2;
    const Box widest{cx - at.Width() / 2 * pulse, cy - at.Height() / 2 * pulse, cx + at.Width() / 2 * pulse,
                     cy + at.Height() / 2 * pulse};
    EXPECT_TRUE(widest.Inside(Canvas(s.GetEngine()))) << widest;
    const Box banner = s.Banner();
    EXPECT_FALSE(widest.Overlaps(banner)) << "hand " << widest << " under the banner " << banner;
    s.Shoot("tutorial");
}

TEST_P(PanelLayout, StageClearSettlesClearOfHudAndBoard) {
    Screen s(GetParam(), 1, {{StringData::MODE, 1}});
    s.h.Screen().GameWin();
    s.h.RunFor(2.0f);
    const Box banner = s.Card("StagePanel");
    ASSERT_FALSE(banner.Empty());
    EXPECT_TRUE(banner.Inside(Canvas(s.GetEngine())));
    for (const Box& part : DrawnParts(*s.Find("Hud")))
        EXPECT_FALSE(banner.Overlaps(part)) << "stage clear " << banner << " on the HUD at " << part;
    EXPECT_FALSE(banner.Overlaps(Drawn(*s.Find("Tray")))) << "stage clear " << banner << " on the board";
    s.Shoot("stageclear");
}

INSTANTIATE_TEST_SUITE_P(Phones, PanelLayout, ::testing::ValuesIn(kPhones),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace wp::layout
