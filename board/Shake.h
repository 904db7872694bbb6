#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Element;

// Wobbles an element's scale each time it is shown.
class Shake : public Behaviour {
  public:
    Element* PosShake = nullptr;
    void OnEnable() override;
};

}  // namespace wp
