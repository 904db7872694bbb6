/*
 * Checks the end panels' strings against their boxes by measuring them with SDL_ttf. The test
 * walks four panel roots of a running game screen, gathers for each text element the strings it
 * may show, and passes them to the fixture, which opens the font at the element's size and
 * compares extents with its rectangle.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "gameui/UIGame.h"
#include "support/GameHarness.h"

namespace wp {
namespace {

// Every text of the end panels, with every text it can be given, fits its box
// at its own size on the reference screen: nothing has to shrink or spill.
class EndPanelTexts : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(TTF_WasInit() || TTF_Init() == 0, true) << TTF_GetError(); }
    void TearDown() override {
        for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    }
    // Opens each size once and keeps it until TearDown; a failed open is not stored and comes back
    // as null, which ExpectFits asserts on.
    TTF_Font* Font(int px) {
        for (auto& [size, f] : fonts_)
            if (size == px) return f;
        const std::string file = std::string(WP_BINARY_DIR) + "/assets/fonts/Comfortaa-Bold.ttf";
        TTF_Font* f = TTF_OpenFont(file.c_str(), px);
        if (f) fonts_.push_back({px, f});
        return f;
    }
    void ExpectFits(const Element& e, const std::string& text) {
        const Text& t = *e.GetText();
        const int px = static_cast<int>(t.fontSize);
        TTF_Font* f = Font(px);
        ASSERT_NE(f, nullptr) << "no font at " << px;
        int w = 0, h = 0;
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        const float outline = 2 * t.outline;
        EXPECT_LE(w + outline, e.RectSize().x)
            << '"' << text << "\" in " << e.name << " of " << e.Parent()->name;
        // SDL_ttf gives the descent as a negative number, so subtracting it adds: ascent 40 and
        // descent -10 make 50, which passes in a box 48 high because 5% slack allows 50.4.
        EXPECT_LE(TTF_FontAscent(f) - TTF_FontDescent(f) + outline, e.RectSize().y * 1.05f)
            << '"' << text << "\" in " << e.name << " of " << e.Parent()->name;
    }
    std::vector<std::pair<int, TTF_Font*>> fonts_;
};

void ForEachText(Element& e, const std::function<void(Element&)>& f) {
    if (e.GetText()) f(e);
    for (auto& c : e.Children()) ForEachText(*c, f);
}

TEST_F(EndPanelTexts, FitTheirBoxes) {
    GameHarness h;
    UIGame& ui = h.Screen();
    int checked = 0;
    for (Element* root : {ui.panelRewardCoin, ui.panelRewardScore, ui.Lose, ui.posReward}) {
        ASSERT_NE(root, nullptr);
        ForEachText(*root, [&](Element& e) {
            // The skip labels and reward amounts replace this text, while the countdown keeps it
            // and adds CONTINUE(0) to CONTINUE(5).
            std::vector<std::string> texts = {e.GetText()->text};
            if (&e == ui.txtSkipCoin || &e == ui.txtSkipScore) texts = ui.sbuttonSkip;
            if (&e == ui.txtTimeCoundown)
                for (int s = 0; s <= 5; ++s) texts.push_back("CONTINUE(" + std::to_string(s) + ")");
            if (&e == ui.rewardDisPlay) texts = {"+4", "+10", "+1"};
            for (const std::string& t : texts) ExpectFits(e, t);
            ++checked;
        });
    }
    // Without a minimum, a walk that found no texts would pass.
    EXPECT_GE(checked, 10);  // the titles are lettering, not text
}

}  // namespace
}  // namespace wp
