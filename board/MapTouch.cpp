#include "board/MapTouch.h"

#include "audio/Audiomanager.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/PoolManager.h"
#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Random.h"
#include "gameui/TouchItemTutorials.h"

namespace wp {

void MapTouch::OnPointerDown(const PointerEvent& e) {
    if (TouchItemTutorials::BOMBTUTORIALS || TouchItemTutorials::CATPAWTUTORIALS ||
        TouchItemTutorials::CATRAINBOWTUTORIALS || TouchItemTutorials::EXCHAGETUTORIALS)
        return;
    if (!e.hit || e.hit->tag != CatItem::kTag) return;
    CatItem* cat = e.hit->GetComponent<CatItem>();
    if (!cat || cat->IsEmpty()) return;
    if (TouchCat::touchCat) return;
    CreatMap* board = CreatMap::Instance;
    if (!board) return;

    if (TouchItemTutorials::CHECKTUTORIALS && DisPlayReward.Count() > 0) StartRoutine(RewardItem());
    if (PoolManager::Instance) PoolManager::Instance->RemoveCatSkill();
    TouchCat::touchCat = true;
    if (Random::Range(0, 100) > 74) Audiomanager::PlayClipMoew();

    // Once a tap has taken the armed item, its button can no longer hand it back.
    SKILL::INUSE = SKILL::BOMB || SKILL::PAW || SKILL::RAINBOW || SKILL::RERANGE;
    if (SKILL::BOMB)
        board->ActionUseBomb(cat);
    else if (SKILL::PAW)
        board->ActionUsePawSkill(cat);
    else if (SKILL::RAINBOW)
        board->ActionUseCatRainBow(cat);
    else if (SKILL::RERANGE)
        board->ActionSkillRerange();
    else
        board->DrawCat(cat);
}

}  // namespace wp
