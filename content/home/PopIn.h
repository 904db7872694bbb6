#pragma once

#include "engine/Behaviour.h"

namespace wp {

// Pops its element in whenever it is shown.
class PopIn : public Behaviour {
  public:
    void OnEnable() override;
};

}  // namespace wp
