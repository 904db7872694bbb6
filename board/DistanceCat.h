#pragma once

#include "engine/Math.h"

namespace wp {

// Layout values for one screen resolution. Board-plane values (DistanceScreen,
// DirX, DirY, CatSize) are in the board container's frame; the rest are
// anchored positions of screen panels.
struct DistanceCat {
    Vec2 DistanceScreen = {2.3f, -2.45f};  // the top-left cell
    float CatSize = 70;
    float PosSkillBottom = 0;
    float DirX = 1.8f;
    float DirY = 1.8f;
    float posTileCatUIHome = 0;
    float posPanelBottomUIHome = 0;
    float posTileCatBottom = 0;
    float posCatButtonPlayGame = 0;
};

}  // namespace wp
