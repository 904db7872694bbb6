#pragma once

#include "engine/Behaviour.h"

namespace wp {

// The wheel's hint follows the day's spin.
class SpinHint : public Behaviour {
  public:
    static constexpr const char* kReady = "One free spin every day!";
    static constexpr const char* kUsed = "Next free spin tomorrow!";
    void Update() override;
};

}  // namespace wp
