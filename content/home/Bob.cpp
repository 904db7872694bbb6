#include "content/home/Bob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Element.h"
#include "engine/Engine.h"

namespace wp {

void Bob::Start() {
    base_ = GetElement().AnchoredPosition();
}

void Bob::Update() {
    // An idle animation: it holds where it is while the player is away, and
    // goes on from there, not from where the clock has got to. Under reduced
    // motion it stays still.
    if (!GetEngine().IdleAnimationsRun() || GetEngine().ReducedMotion()) return;
    clock_ += std::min(GetEngine().DeltaTime(), 0.1f);
    const float t = clock_ / period + phase;
    GetElement().SetAnchoredPosition(
        {base_.x, base_.y + height * std::sin(2 * std::numbers::pi_v<float> * t)});
}

}  // namespace wp
