/*
 * Hides the four banners at start, then shows one on request through a chain of tweens, each begun
 * by the completion of the one before.
 */
#include "board/Talk.h"

#include "engine/Components.h"
#include "engine/Engine.h"

namespace wp {

void Talk::Start() {
    for (Element* e : {Cool, Excellent, Good, Wow})
        if (e) e->SetActive(false);
}

void Talk::ActionTalk(Element* pos) {
    if (!pos) return;
    pos->SetActive(true);
    // Good alone gets the burst; other banners carry null into the callback.
    ParticleEffect* burst = pos == Good ? sparkle : nullptr;
    // Pop up, wobble, shrink away, hide.
    GetEngine().Tweens().Scale(*pos, 0.75f, 0.1f).SetEase(Ease::OutCirc).OnComplete([pos, burst] {
        if (burst) burst->Play();
        auto& tw = pos->GetEngine().Tweens();
        tw.ShakeScale(*pos, 1.0f, 0.25f, 10, 90, true).SetEase(Ease::OutCirc).OnComplete([pos] {
            // Ends at zero scale, so the next pop-up grows from nothing.
            pos->GetEngine().Tweens().Scale(*pos, 0.0f, 0.1f).SetEase(Ease::OutCirc).OnComplete([pos] {
                pos->SetActive(false);
            });
        });
    });
}

}  // namespace wp
