#pragma once

#include "engine/Behaviour.h"

namespace wp {

// Re-opens the lucky wheel on a new day of the month. Keeps nothing itself:
// "DAY" and "WHEEL" in the store are the whole state.
class Daily : public Behaviour {
  public:
    void Awake() override;
    // The check on its own, for the day given.
    static void Check(int today);
};

}  // namespace wp
