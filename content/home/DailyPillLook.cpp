/*
 * Picks the pill's picture and caption afresh on each update from whether today's board was
 * played, so both follow the record without being told.
 */
#include "content/home/DailyPillLook.h"

#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Translations.h"
#include "home/DailyBoard.h"
#include "persistence/DailyPlay.h"

namespace wp {

void DailyPillLook::Update() {
    const bool done = DailyPlay::Played(DailyBoard::Today());
    if (GetElement().GetImage()) GetElement().GetImage()->sprite = done ? played : open;
    if (caption && caption->GetText()) caption->GetText()->text = TrView(done ? kPlayed : kOpen);
}

}  // namespace wp
