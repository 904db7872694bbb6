/*
 * Puts game flags, timers, tutorial state, callback lists, leaders and the daily play back to a
 * fixed start. Statics live as long as the process, so one left out here carries its value into
 * the next game.
 */
#include "content/ResetGameState.h"

#include "board/GameState.h"
#include "board/HintGate.h"
#include "board/Items.h"
#include "board/MapTouch.h"
#include "gameui/CoinShop.h"
#include "home/GooglePlayLeaderboad.h"
#include "persistence/DailyPlay.h"

namespace wp {

void ResetGameState() {
    GAMEINFO::GAMEWIN = GAMEINFO::CLEAR = GAMEINFO::GAMEPAUSE = GAMEINFO::GAMELOSE = GAMEINFO::REWARD = false;
    // Each row points at its own armed flag, so this follows kItems.
    for (const ItemRow& item : kItems) *item.armed = false;
    SKILL::INUSE = false;
    TIMEGAME::TimeSecon = 300;
    TIMEGAME::TimeReward = 5;
    TIMEGAME::CheckTimeReward = false;
    TouchCat::touchCat = false;
    CatPercent::percent = 35;
    HintGate::allowed = true;
    TouchItemTutorials::CloseCards();
    TouchItemTutorials::CHECKTUTORIALS = false;
    // Callbacks added without an owner would otherwise run for the next game's screen.
    MapTouch::DisPlayReward.Clear();
    CoinShop::TextSkill.Clear();
    GooglePlayLeaderboad::ForgetLeaders();
    DailyPlay::Reset();
}

}  // namespace wp
