#include "content/home/DailyPillLook.h"

#include "engine/Components.h"
#include "engine/Element.h"
#include "home/DailyBoard.h"
#include "persistence/DailyPlay.h"

namespace wp {

void DailyPillLook::Update() {
    const bool done = DailyPlay::Played(DailyBoard::Today());
    if (element().image()) element().image()->sprite = done ? played : open;
    if (caption && caption->text()) caption->text()->text = done ? kPlayed : kOpen;
}

}  // namespace wp
