#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Button;

// Greys a button out while it is not interactable.
class InteractableTint : public Behaviour {
  public:
    Button* button = nullptr;
    void Update() override;
};

}  // namespace wp
