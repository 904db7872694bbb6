#include "board/MapTouch.h"

#include "audio/Audiomanager.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/Items.h"
#include "board/PlayerStats.h"
#include "board/PoolManager.h"
#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace wp {

namespace {
bool IsEmptyCell(const Element* e) {
    if (!e || e->tag != CatItem::kTag) return false;
    const CatItem* cell = e->GetComponent<CatItem>();
    return cell && cell->IsEmpty();
}
bool IsEmptyCell(const Element& e) {
    return IsEmptyCell(&e);
}
}  // namespace

void MapTouch::OnPointerDown(const PointerEvent& e) {
    if (AnyTutorialShowing()) return;
    // An empty cell is drawn transparent and never takes a finger: the tap goes
    // to what is drawn under it (an empty cell rising through a falling column,
    // or sliding right past the cats, may lie over a cat's centre).
    Element* hit = IsEmptyCell(e.hit) ? GetEngine().HitTest(e.position, IsEmptyCell) : e.hit;
    if (!hit || hit->tag != CatItem::kTag) return;
    CatItem* cat = hit->GetComponent<CatItem>();
    if (!cat || cat->IsEmpty()) return;
    if (TouchCat::touchCat) return;
    CreatMap* board = CreatMap::Instance;
    if (!board) return;

    if (TouchItemTutorials::CHECKTUTORIALS && DisPlayReward.Count() > 0) StartRoutine(RewardItem());
    if (PoolManager::Instance) PoolManager::Instance->RemoveCatSkill();
    TouchCat::touchCat = true;
    if (Random::Range(0, 100) > 74) Audiomanager::PlayClipMoew();

    // Once a tap has taken the armed item, its button can no longer hand it back.
    const ItemRow* armed = ArmedItem();
    SKILL::INUSE = armed != nullptr;
    if (armed) {
        PlayerStats::ItemUsed(armed->id);
        armed->run(*board, cat);
    } else {
        board->DrawCat(cat);
    }
}

}  // namespace wp
