/*
 * Shakes PosShake's scale on every enable, doing nothing when it is null.
 */
#include "board/Shake.h"

#include "engine/Engine.h"

namespace wp {

void Shake::OnEnable() {
    if (!PosShake) return;
    GetEngine().Tweens().ShakeScale(*PosShake, 1.0f, 0.25f, 10, 90, true).SetEase(Ease::OutCirc);
}

}  // namespace wp
