#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Element;

// Shows its element while today's free spin is still there.
class SpinReadyBadge : public Behaviour {
  public:
    Element* badge = nullptr;
    void Update() override;
};

}  // namespace wp
