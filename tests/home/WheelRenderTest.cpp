// Draws the wheel panel with the software renderer: after each spin the drawn
// wheel has the won segment's kind under the pointer, coins on the golden
// segments and items on the pink ones.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Random.h"
#include "home/HomeWorld.h"
#include "platform/sdl/Offscreen.h"

namespace wp::test {
namespace {

struct Tally {
    int gold = 0, pink = 0;
};

// The drawn sector under the pointer, between the hub and the rim.
Tally UnderThePointer(Engine& engine, Offscreen& canvas, const WheelSpin& wheel) {
    SDL_Surface* s = canvas.Surface();
    const Vec2 centre = engine.RootToScreen(wheel.WheelImg->Position().XY());
    const float side = wheel.WheelImg->RectSize().x * engine.CanvasScale();
    Tally t;
    for (float deg = -18; deg <= 18; deg += 3)
        for (float share = 0.16f; share <= 0.39f; share += 0.01f) {
            const float a = deg * 3.14159265f / 180, rho = share * side;
            const int x = static_cast<int>(centre.x + rho * std::sin(a));
            const int y = static_cast<int>(centre.y - rho * std::cos(a));
            const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            Uint8 r, g, b;
            SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b);
            if (r > 200 && g > b + 40) ++t.gold;
            if (r > 200 && b > g + 10) ++t.pink;
        }
    return t;
}

class WheelPicture : public HomeWorld {
  protected:
    void SetUp() override {}  // booted small by the test itself
};

TEST_F(WheelPicture, EachSpinRestsWithItsSegmentDrawnUnderThePointer) {
    Boot(540, 960);
    Open();
    h->Click("OnClickButtonSpin");
    h->RunFor(0.6f);  // the panel has popped open
    WheelSpin& wheel = Wheel();
    Offscreen canvas(540, 960, FontFiles::InFolder(std::string(WP_BINARY_DIR) + "/assets/fonts"));
    ASSERT_TRUE(canvas.Ok()) << canvas.Error();

    for (int s = 0; s < WheelSpin::kSegments; ++s) {
        for (std::uint64_t seed = 1;; ++seed) {  // a seed whose draw lands on s
            Random::Seed(seed);
            if (WheelSpin::SegmentFor(Random::Range(0, 100)) == s) {
                Random::Seed(seed);
                break;
            }
        }
        SetPref(StringData::WHEEL, 0);
        wheel.OnClickStartWheelRotation();
        h->RunFor(wheel.timeRotation[s] + 0.1f);  // at rest, before the prize panel
        ASSERT_FLOAT_EQ(wheel.WheelImg->rotation, wheel.RestAngle(s));
        canvas.Draw(h->GetEngine());
        const Tally t = UnderThePointer(h->GetEngine(), canvas, wheel);
        if (s % 2 == 0)
            EXPECT_GT(t.gold, 2 * t.pink)
                << "coin segment " << s << ": gold " << t.gold << ", pink " << t.pink;
        else
            EXPECT_GT(t.pink, 2 * t.gold)
                << "item segment " << s << ": gold " << t.gold << ", pink " << t.pink;
        h->RunFor(1.2f);
        wheel.panelGif->SetActive(false);
    }
}

}  // namespace
}  // namespace wp::test
