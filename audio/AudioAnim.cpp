/*
 * Plays the rocket effect on waking, then shakes the tile's scale if one is set.
 */
#include "audio/AudioAnim.h"

#include "audio/Audiomanager.h"
#include "engine/Engine.h"

namespace wp {

void AudioAnim::Awake() {
    Audiomanager::PlayEffectCatRocket();
    if (!Tile) return;
    GetEngine().Tweens().ShakeScale(*Tile, 2.f, 0.25f, 10, 90.f, true).SetEase(Ease::OutQuad);
}

}  // namespace wp
