#include "content/home/TabLook.h"

#include "engine/Components.h"
#include "engine/Element.h"
#include "home/UIHome.h"

namespace wp {

void TabLook::Update() {
    for (Element* tab : tabs) {
        if (!tab || !tab->image()) continue;
        const bool selected = tab->anchoredPosition().y > (UIHome::kTabSelectedY + UIHome::kTabOtherY) / 2;
        tab->image()->color = selected ? Color::White() : Color::Rgb(0xc9c2d6);
    }
}

}  // namespace wp
