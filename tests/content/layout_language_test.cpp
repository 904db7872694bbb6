// Every translated text fits its box on every phone: the home screen with its
// settings, statistics and wheel cards and the prize card, the game screen's HUD, pause and
// settings cards, end panels, shop and first tutorial card.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/Translations.h"
#include "persistence/StringData.h"
#include "tests/content/layout_support.h"

namespace wp::layout {
namespace {

constexpr const char* kTranslated[] = {"de", "fr", "es", "pt_BR"};

class LanguageLayout : public ::testing::TestWithParam<std::tuple<Phone, const char*>> {
  protected:
    const Phone& P() const { return std::get<0>(GetParam()); }
    std::string Lang() const { return std::get<1>(GetParam()); }
};

TEST_P(LanguageLayout, HomeScreenAndItsCards) {
    HomeWorldFakes fakes;
    Screen s(P(), 0, {}, Lang());
    ASSERT_EQ(Translations::Current(), Lang());
    s.ExpectTextsFit(s.GetEngine().ScreenRoot(), Lang() + " home");
    s.Shoot(Lang() + "-home");
    for (auto [open, close, panel] :
         {std::tuple{"OnClickOpenSettings", "OnClickCloseSettings", "PanelSettings"},
          std::tuple{"OnClickButtonStats", "OnClickCloseStats", "PanelStats"},
          std::tuple{"OnClickButtonSpin", "OnClickCloseButtonSpin", "PanelSpin"}}) {
        s.h.Click(open);
        s.Settle();
        ExpectPanelFits(s, panel);
        s.Shoot(Lang() + "-" + panel);
        s.h.Click(close);
        s.Settle();
    }
    s.h.Click("OnClickButtonSpin");
    s.Settle();
    s.h.Click("OnClickStartWheelRotation");
    s.h.RunFor(8.0f);                   // the spin, then the prize card
    s.h.Click("OnClickClaimRewardX2");  // no video here: the card says so under itself
    ExpectPanelFits(s, "PanelGif");
}

TEST_P(LanguageLayout, GameScreenAndItsPanels) {
    Screen s(P(), 1, {}, Lang());
    s.ExpectTextsFit(*s.Find("Hud"), Lang() + " hud");
    s.Shoot(Lang() + "-board");
    s.h.Click("OnClickPauseGame");
    s.Settle();
    ExpectPanelFits(s, "Pause");
    s.h.Click("OnClickOpenSettings");
    s.Settle();
    ExpectPanelFits(s, "PanelSettings");
    s.h.Click("OnClickCloseSettings");
    s.Settle();
    s.h.Click("OnClickUnPauseGame");
    s.Settle();
    ExpectEndPanelsAndShopFit(s, [&](const std::string& panel) { return Lang() + "-" + panel; });
}

TEST_P(LanguageLayout, TutorialCard) {
    Screen s(P(), 1, {{StringData::CURRENT, 1}}, Lang());  // the paw's card comes at the second level
    s.h.RunFor(1.5f);
    ExpectPanelFits(s, "Tutorial");
    s.Shoot(Lang() + "-tutorial");
}

INSTANTIATE_TEST_SUITE_P(Phones, LanguageLayout,
                         ::testing::Combine(::testing::ValuesIn(kPhones), ::testing::ValuesIn(kTranslated)),
                         [](const auto& info) {
                             return Name(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace wp::layout
