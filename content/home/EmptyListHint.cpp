#include "content/home/EmptyListHint.h"

#include "engine/Components.h"
#include "engine/Element.h"

namespace wp {

void EmptyListHint::Update() {
    bool any = false;
    for (Element* list : lists)
        if (list && list->activeSelf())
            for (auto& row : list->Children()) any = any || row->activeSelf();
    if (element().text()) element().text()->enabled = !any;
}

}  // namespace wp
