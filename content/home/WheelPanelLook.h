#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Animator;
class Element;

// The wheel panel opening ("OPEN" true) and closing, well inside the 0.75 s the
// home screen waits before hiding it.
class WheelPanelLook : public Behaviour {
  public:
    Animator* animator = nullptr;
    Element* panel = nullptr;  // its image is the dimmer
    Element* card = nullptr;

    void Update() override;

  private:
    bool open_ = false;
};

}  // namespace wp
