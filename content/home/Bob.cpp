#include "content/home/Bob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Element.h"
#include "engine/Engine.h"

namespace wp {

void Bob::Start() {
    base_ = element().anchoredPosition();
}

void Bob::Update() {
    // An idle animation: it holds where it is while the player is away, and
    // goes on from there, not from where the clock has got to. Under reduced
    // motion it stays still.
    if (!engine().IdleAnimationsRun() || engine().ReducedMotion()) return;
    clock_ += std::min(engine().deltaTime(), 0.1f);
    const float t = clock_ / period + phase;
    element().SetAnchoredPosition({base_.x, base_.y + height * std::sin(2 * std::numbers::pi_v<float> * t)});
}

}  // namespace wp
