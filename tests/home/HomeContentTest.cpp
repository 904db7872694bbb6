/*
 * Measures the loaded home screen against rules of size and place: buttons big enough for a
 * finger, texts that fit their boxes in the real fonts, and wheel icons that meet the pointer. The
 * first two tests visit the whole element tree through Walk, so panels that are still hidden are
 * measured too. Open() has to run first, since it loads the tree being measured.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "home/HomeWorld.h"
#include "platform/sdl/TextCache.h"

namespace wp::test {
namespace {

using HomeContent = HomeWorld;

// Visits the parent before its children and does not ask whether an element is active, which is
// how closed panels are reached.
void Walk(Element& e, const std::function<void(Element&)>& f) {
    f(e);
    for (auto& c : e.Children()) Walk(*c, f);
}

// On a phone 360 dp wide, the 1080-unit canvas gives three units to a dp.
constexpr float kUnitsPerDp = Engine::kReferenceWidth / 360;

// With three units to a dp, 48 dp comes to 144 canvas units for both width and height. The exact
// count at the end makes a button that was added or lost show up here.
TEST_F(HomeContent, EveryButtonIsAtLeastFortyEightDpEachWay) {
    Open();
    int buttons = 0;
    Walk(h->GetEngine().ScreenRoot(), [&](Element& e) {
        if (!e.GetComponent<Button>()) return;
        ++buttons;
        const Vec2 size = e.RectSize();
        EXPECT_GE(size.x, 48 * kUnitsPerDp) << e.name;
        EXPECT_GE(size.y, 48 * kUnitsPerDp) << e.name;
    });
    EXPECT_EQ(buttons, 29)
        << "play, mode, the daily board, the four round buttons, both panels' buttons and tabs, "
           "the settings' gear, sliders, switches, language and close, the statistics button and its close";
}

TEST_F(HomeContent, EveryTextFitsItsBoxInTheGamesFont) {
    Open();
    // Text is only measured, never drawn to this surface, so a tiny one is enough to create the
    // renderer that the text cache needs.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        // The inner block ends the cache's life before the renderer it was built on is destroyed
        // below.
        TextCache texts(renderer, FontFiles::InFolder(std::string(WP_BINARY_DIR) + "/assets/fonts"), true);
        ASSERT_TRUE(texts.HasFonts()) << "fonts are copied into the build's assets at configure time";
        auto check = [&](const Element& e, const std::string& text) {
            const Text& t = *e.GetText();
            // Rounds the outline to the nearest whole pixel, so 1.4 becomes 1 and 1.5 becomes 2;
            // zero or less means no outline.
            const int outline = t.outline > 0 ? static_cast<int>(t.outline + 0.5f) : 0;
            const TextCache::Rendered* r =
                texts.Get({text, static_cast<int>(t.fontSize), 0, outline, t.bold, t.align}, &e);
            // A fatal assertion inside a lambda leaves only the lambda, so the remaining texts are
            // still checked after one fails.
            ASSERT_NE(r, nullptr) << e.name;
            const Vec2 box = e.RectSize();
            // The outline widens the text on both sides, hence twice its width. Height is judged
            // by the font size, not by the rendered height.
            EXPECT_LE(r->w + 2 * r->outlinePx, box.x) << e.name << " \"" << text << "\"";
            EXPECT_LE(t.fontSize, box.y) << e.name << " \"" << text << "\"";
        };
        int texts_seen = 0;
        Walk(h->GetEngine().ScreenRoot(), [&](Element& e) {
            if (!e.GetText() || e.GetText()->text.empty()) return;
            ++texts_seen;
            check(e, e.GetText()->text);
        });
        // Guards against passing with nothing checked, should the walk find no texts.
        EXPECT_GT(texts_seen, 20);
        // What the screen writes later, at its longest.
        Element& mode = *h->GetEngine().FindByName("ButtonMode")->Find("Text");
        check(mode, "CLASSIC MODE");
        check(mode, "TIME MODE");
        WheelSpin& wheel = Wheel();
        check(*wheel.txtNumItem, "+100");
        check(*h->GetEngine().FindByName("Hint"), "Next free spin tomorrow!");
        check(*wheel.rewardDisplay.txt, "200");
        RankItem& row = *Home().rankScore[0];
        check(*row.txtScoreUse, "9999999");
        check(*row.txtNameUse, "Biscuit (YOU)");
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(HomeContent, SegmentIconsSitWhereTheRestAnglesBringThemUnderThePointer) {
    Open();
    WheelSpin& wheel = Wheel();
    Element& face = *wheel.WheelImg->Find("WheelFace");
    for (int s = 0; s < WheelSpin::kSegments; ++s) {
        Element& seg = *face.Find("Segment" + std::to_string(s));
        wheel.WheelImg->rotation = wheel.RestAngle(s);
        // Straight up from the wheel's centre, in the card's frame.
        const Vec2 centre = wheel.WheelImg->LocalToRoot().Apply({0, 0});
        const Vec2 at = seg.LocalToRoot().Apply({0, 0}) - centre;
        // The arguments are given as x, then y, so the angle is measured from straight up: (0, 1)
        // gives 0 degrees and (1, 0) gives 90.
        const float off = std::atan2(at.x, at.y) * 180 / 3.14159265f;
        // Allows 11.25 degrees to either side of the pointer.
        EXPECT_LT(std::abs(off), 22.5f / 2)
            << "segment " << s << " is " << off << " degrees from the pointer";
    }
}

}  // namespace
}  // namespace wp::test
