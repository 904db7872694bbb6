#include "board/CreatMap.h"
#include "board/MapTouch.h"

namespace wp {

// Armed items: each tap with an item armed starts that item's routine.
void CreatMap::ActionUseBomb(CatItem* cat) {
    StartRoutine(UseItemBomb(cat));
}
void CreatMap::ActionUsePawSkill(CatItem* cat) {
    StartRoutine(UseItemPaw(cat));
}
void CreatMap::ActionUseCatRainBow(CatItem* cat) {
    StartRoutine(UseItemCatRainBow(cat));
}
void CreatMap::ActionSkillRerange() {
    StartRoutine(UseSkillRerange());
}

// The item effects themselves arrive with the item buttons that arm them.
Routine CreatMap::UseItemBomb(CatItem* cat) {
    co_return;
}
Routine CreatMap::UseItemPaw(CatItem* cat) {
    co_return;
}
Routine CreatMap::UseItemCatRainBow(CatItem* cat) {
    co_return;
}
Routine CreatMap::UseSkillRerange() {
    co_return;
}

Routine MapTouch::RewardItem() {
    co_return;
}

}  // namespace wp
