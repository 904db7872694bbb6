/*
 * Tells the selected tab by its height: above the midpoint between the two resting positions it
 * turns white, otherwise it is tinted.
 */
#include "content/home/TabLook.h"

#include "engine/Components.h"
#include "engine/Element.h"
#include "home/UIHome.h"

namespace wp {

void TabLook::Update() {
    for (Element* tab : tabs) {
        if (!tab || !tab->GetImage()) continue;
        const bool selected = tab->AnchoredPosition().y > (UIHome::kTabSelectedY + UIHome::kTabOtherY) / 2;
        tab->GetImage()->color = selected ? Color::White() : Color::Rgb(0xc9c2d6);
    }
}

}  // namespace wp
