/*
 * Polls the button's flag on each update and rewrites the image colour, so no caller has to
 * announce a change.
 */
#include "content/home/InteractableTint.h"

#include "engine/Components.h"
#include "engine/Element.h"

namespace wp {

namespace {
constexpr Color kDisabled = Color::Rgb(0x9a93a8);
}

void InteractableTint::Update() {
    if (button && GetElement().GetImage())
        GetElement().GetImage()->color = button->interactable ? Color::White() : kDisabled;
}

}  // namespace wp
