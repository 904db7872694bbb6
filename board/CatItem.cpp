#include "board/CatItem.h"

#include "engine/Element.h"

namespace wp {

void CatItem::CatSmile() {
    if (auto* img = element().image()) img->sprite = cat.CatSmile;
}

void CatItem::CatNomarl() {
    if (auto* img = element().image()) img->sprite = cat.CatNormal;
}

}  // namespace wp
