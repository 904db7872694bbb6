/*
 * Each enable restarts the element at 0.7 scale and tweens it to full size.
 */
#include "content/home/PopIn.h"

#include "engine/Components.h"
#include "engine/Engine.h"

namespace wp {

void PopIn::OnEnable() {
    GetElement().localScale = {0.7f, 0.7f, 1};
    GetEngine().Tweens().Scale(GetElement(), 1.0f, 0.3f).SetEase(Ease::OutBack);
}

}  // namespace wp
