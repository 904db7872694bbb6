// What waits hidden for a moment that must not stall, the praise banners with
// their sparkle and the panels with their titles, is rasterised with the
// screen: showing it the first time makes no sprite at all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/CreatMap.h"
#include "board/Talk.h"
#include "gameui/UIGame.h"
#include "platform/sdl/Offscreen.h"
#include "support/GameHarness.h"

namespace wp {
namespace {

TEST(FirstShow, PraiseBannersAndEndPanelsMakeNoSpriteWhenFirstShown) {
    GameHarness h;
    Offscreen canvas(1080, 1920, FontFiles::InFolder(std::string(WP_BINARY_DIR) + "/assets/fonts"));
    ASSERT_TRUE(canvas.Ok()) << canvas.Error();
    auto play = [&](float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            h.Frame();
            canvas.Draw(h.GetEngine());
        }
    };
    play(3.0f);
    const SpriteCache& sprites = canvas.Tree().Sprites();
    const std::uint64_t made = sprites.Creations();
    Talk& talk = *h.Board().talk;
    for (Element* banner : {talk.COOL(), talk.EXCELLENT(), talk.GOOD(), talk.WOW()}) {
        SCOPED_TRACE(banner->name);
        talk.ActionTalk(banner);
        play(0.6f);
        EXPECT_EQ(sprites.Creations(), made) << "the banner and its word scale from their one raster";
    }
    // Before any panel has opened, its card, its dimmer and its title are made.
    UIGame& ui = h.Screen();
    const float px = h.GetEngine().CanvasScale();
    for (Element* panel : {ui.Pause, ui.Shop, ui.panelRewardCoin, ui.panelRewardScore, ui.Lose}) {
        SCOPED_TRACE(panel->name);
        Element* card = panel->Children().front().get();
        for (const Element* part : std::initializer_list<const Element*>{panel, card, card->Find("Title")}) {
            ASSERT_TRUE(part && part->GetImage() && part->GetImage()->sprite);
            const Vec2 size = part->RectSize() * px;
            EXPECT_TRUE(
                sprites.Has(*part->GetImage()->sprite, int(std::lround(size.x)), int(std::lround(size.y))))
                << part->name;
        }
    }
}

}  // namespace
}  // namespace wp
