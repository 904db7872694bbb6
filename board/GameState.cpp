#include "board/GameState.h"

#include "board/Items.h"

namespace wp {

void TouchItemTutorials::CloseCards() {
    for (const ItemRow& item : kItems) *item.tutorial = false;
}

void ResetGameState() {
    GAMEINFO::GAMEWIN = GAMEINFO::CLEAR = GAMEINFO::GAMEPAUSE = GAMEINFO::GAMELOSE = GAMEINFO::REWARD = false;
    for (const ItemRow& item : kItems) *item.armed = false;
    SKILL::INUSE = false;
    TouchItemTutorials::CloseCards();
    TouchItemTutorials::CHECKTUTORIALS = false;
    TIMEGAME::TimeSecon = 300;
    TIMEGAME::TimeReward = 5;
    TIMEGAME::CheckTimeReward = false;
    TouchCat::touchCat = false;
    CatPercent::percent = 35;
}

}  // namespace wp
