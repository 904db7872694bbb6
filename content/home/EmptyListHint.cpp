/*
 * Shows its text only while no active list holds an active row; hidden lists and hidden rows don't
 * count.
 */
#include "content/home/EmptyListHint.h"

#include "engine/Components.h"
#include "engine/Element.h"

namespace wp {

void EmptyListHint::Update() {
    bool any = false;
    for (Element* list : lists)
        if (list && list->ActiveSelf())
            for (auto& row : list->Children()) any = any || row->ActiveSelf();
    if (GetElement().GetText()) GetElement().GetText()->enabled = !any;
}

}  // namespace wp
