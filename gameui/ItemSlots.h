#pragma once

#include <array>

#include "board/Items.h"
#include "gameui/UIGame.h"

namespace wp {

// Where each item shows on the game screen, in the items table's order.
struct ItemSlot {
    ItemId item;
    Element* UIGame::*count;   // the stock label
    Element* UIGame::*button;  // where bought and given items land
    int UIGame::*grant;        // a tutorial's free item, paid with the reward display
};

inline constexpr std::array<ItemSlot, kItemCount> kItemSlots = {{
    {ItemId::Paw, &UIGame::numSkillPaw, &UIGame::PosBtnPaw, &UIGame::numPawItem},
    {ItemId::Rerange, &UIGame::numSkillRerange, &UIGame::PosBtnExchange, &UIGame::numExchangeItem},
    {ItemId::Bomb, &UIGame::numSkillBomb, &UIGame::PosBtnBomb, &UIGame::numBomItem},
    {ItemId::Rainbow, &UIGame::numSkillRainBow, &UIGame::PosBtnCatRainBow, &UIGame::numCatRainBowItem},
}};
static_assert(OneRowPerItem(kItemSlots, &ItemSlot::item));

constexpr const ItemSlot& SlotOf(ItemId id) {
    return kItemSlots[static_cast<std::size_t>(id)];
}

}  // namespace wp
