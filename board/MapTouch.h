#pragma once

#include "engine/Behaviour.h"
#include "engine/Hook.h"
#include "engine/Routine.h"

namespace wp {

// The board's input handler: gates every pointer-down on the board and hands
// accepted taps to the board controller.
class MapTouch : public Behaviour {
  public:
    static inline Hook<> DisPlayReward;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;

    // Pays a tutorial's free item after the first tap that follows it.
    Routine RewardItem();
};

}  // namespace wp
