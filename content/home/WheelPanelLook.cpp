/*
 * Starts opening or closing tweens when the OPEN flag changes; open_ begins false, so a panel
 * closed at the start triggers nothing.
 */
#include "content/home/WheelPanelLook.h"

#include "engine/Components.h"
#include "engine/Engine.h"

namespace wp {

void WheelPanelLook::Update() {
    if (!animator) return;
    const bool open = animator->GetBool("OPEN");
    if (open == open_) return;
    open_ = open;
    TweenManager& tw = GetEngine().Tweens();
    tw.Kill(*card);
    tw.Kill(*panel);
    if (open) {
        // Opening begins from half size, wherever an interrupted closing had left the card.
        card->localScale = {0.5f, 0.5f, 1};
        tw.Scale(*card, 1.0f, 0.4f).SetEase(Ease::OutBack);
        if (panel->GetImage()) panel->GetImage()->color.a = 0;
        tw.Fade(*panel, 0.85f, 0.3f).SetEase(Ease::OutQuad);
    } else {
        tw.Scale(*card, 0.0f, 0.35f).SetEase(Ease::InBack);
        tw.Fade(*panel, 0.0f, 0.5f).SetEase(Ease::OutQuad);
    }
}

}  // namespace wp
