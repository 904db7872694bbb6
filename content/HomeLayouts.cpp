#include "content/HomeLayouts.h"

#include <algorithm>

#include "board/FixScreen.h"
#include "engine/Engine.h"

namespace wp {

namespace {

struct Resolution {
    DistanceCat FixScreen::*field;
    int w, h;
};

constexpr Resolution kResolutions[] = {
    {&FixScreen::catDistance720x1280, 720, 1280},   {&FixScreen::catDistance768x1280, 768, 1280},
    {&FixScreen::catDistance720x1440, 720, 1440},   {&FixScreen::catDistance900x1600, 900, 1600},
    {&FixScreen::catDistance1080x2220, 1080, 2220}, {&FixScreen::catDistance1080x2160, 1080, 2160},
    {&FixScreen::catDistance1080x1920, 1080, 1920}, {&FixScreen::catDistance1440x2560, 1440, 2560},
    {&FixScreen::catDistance1440x2880, 1440, 2880}, {&FixScreen::catDistance1440x2960, 1440, 2960},
    {&FixScreen::catDistance1440x3040, 1440, 3040}, {&FixScreen::catDistance1536x2048, 1536, 2048},
    {&FixScreen::catDistance1536x1952, 1536, 1952}, {&FixScreen::catDistance1600x2560, 1600, 2560},
    {&FixScreen::catDistance1800x2560, 1800, 2560}, {&FixScreen::catDistance768x1184, 768, 1184},
    {&FixScreen::catDistance800x1280, 800, 1280},   {&FixScreen::catDistance810x1440, 810, 1440},
    {&FixScreen::catDistance1080x2191, 1080, 2191},
};

// On the reference canvas: the title's centre 330 below the top, the cats 640
// below it, the play buttons' centre 150 below the middle, the bottom row 200
// above the bottom edge. Height beyond the reference goes mostly between the
// title and the play buttons.
constexpr float kTitle = -330, kCats = -640, kPlay = -150, kBottom = 200;

}  // namespace

void SetHomeLayouts(FixScreen& fix) {
    for (const Resolution& r : kResolutions) {
        const float scale = std::min(r.w / Engine::kReferenceWidth, r.h / Engine::kReferenceHeight);
        const float extra = std::max(0.0f, r.h / scale - Engine::kReferenceHeight);
        DistanceCat& d = fix.*r.field;
        d.posTileCatUIHome = kTitle - 0.30f * extra;
        d.posTileCatBottom = kCats - 0.36f * extra;
        d.posCatButtonPlayGame = kPlay - 0.05f * extra;
        d.posPanelBottomUIHome = kBottom + 0.12f * extra;
    }
}

}  // namespace wp
