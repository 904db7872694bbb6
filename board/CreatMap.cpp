/*
 * Sets up the board, resets the game's shared flags and finds cells by logical place. Awake
 * publishes the instance and reserves the search lists before Start calls ActionCreatCat.
 */
#include "board/CreatMap.h"

#include "board/FixScreen.h"
#include "board/GameState.h"
#include "board/Items.h"
#include "board/PoolManager.h"
#include "engine/Element.h"

namespace wp {

void CreatMap::Awake() {
    Instance = this;
    // The group search holds at most a whole board; sized once, a tap never grows them.
    catEn.reserve(CatList::kCapacity);
    LCat.reserve(CatList::kCapacity);
}

void CreatMap::Start() {
    ActionCreatCat();
}

void CreatMap::OnDestroy() {
    // Another board may have registered since; its pointer must survive this one's end.
    if (Instance == this) Instance = nullptr;
}

void CreatMap::ResetData() {
    ReTime = true;
    TimeGame = TIMEGAME::TimeSecon;
    GAMEINFO::GAMEWIN = false;
    GAMEINFO::GAMELOSE = false;
    GAMEINFO::CLEAR = false;
    GAMEINFO::REWARD = false;
    for (const ItemRow& item : kItems) *item.armed = false;
    SKILL::INUSE = false;
    catPaw1 = nullptr;
    catPaw2 = nullptr;
}

CatItem* CreatMap::getCat(int idX, int idY) const {
    // Compares each cell's own idX and idY, not its position in the list.
    for (CatItem* cell : catItems)
        if (cell && cell->cat.idX == idX && cell->cat.idY == idY) return cell;
    return nullptr;
}

Vec2 CreatMap::PlaceOf(const CatItem& cell) const {
    // A cell off the grid has no slot in CatPos, so its current position is used.
    if (!CatPos.Contains(cell.cat.idX, cell.cat.idY)) return cell.GetElement().LocalPosition().XY();
    return CatPos(cell.cat.idX, cell.cat.idY);
}

}  // namespace wp
