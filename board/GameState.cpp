/*
 * Lowers each item's card flag through kItems; CHECKTUTORIALS is left alone.
 */
#include "board/GameState.h"

#include "board/Items.h"

namespace wp {

void TouchItemTutorials::CloseCards() {
    for (const ItemRow& item : kItems) *item.tutorial = false;
}

}  // namespace wp
