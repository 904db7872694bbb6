#include "content/HomeLayouts.h"

#include <algorithm>

#include "board/FixScreen.h"
#include "content/Layouts.h"
#include "engine/Engine.h"

namespace wp {

namespace {

// On the reference canvas: the title's centre 330 below the top, the cats 640
// below it, the play buttons' centre 110 below the middle, the bottom row 200
// above the bottom edge. Height beyond the reference goes mostly between the
// title and the play buttons.
constexpr float kTitle = -330, kCats = -640, kPlay = -110, kBottom = 200;

}  // namespace

void SetHomeLayouts(FixScreen& fix) {
    for (const LayoutRecord& r : LayoutRecords()) {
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
