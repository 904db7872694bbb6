#include "board/GameState.h"

namespace wp {

void ResetGameState() {
    GAMEINFO::GAMEWIN = GAMEINFO::CLEAR = GAMEINFO::GAMEPAUSE = GAMEINFO::GAMELOSE = GAMEINFO::REWARD = false;
    SKILL::PAW = SKILL::RERANGE = SKILL::BOMB = SKILL::RAINBOW = SKILL::INUSE = false;
    TIMEGAME::TimeSecon = 300;
    TIMEGAME::TimeReward = 5;
    TIMEGAME::CheckTimeReward = false;
    TouchCat::touchCat = false;
    CatPercent::percent = 35;
}

}  // namespace wp
