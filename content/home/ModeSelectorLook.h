#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace wp {

class Animator;
class Element;

// The mode selector's three states as the pair ("IDLE", "OPEN"): the choices
// pop up over the mode button while open and fold away otherwise. Read once a
// frame, so the passing state between two SetBool calls never shows.
class ModeSelectorLook : public Behaviour {
  public:
    Animator* animator = nullptr;
    Element* button = nullptr;
    Element* choices = nullptr;
    Element* label = nullptr;
    Element* score = nullptr;  // the two choices: the current one stands out
    Element* time = nullptr;

    void Update() override;

    static constexpr Color kOtherChoice = {0.7f, 0.7f, 0.7f, 1};

  private:
    void MarkCurrent();
    void RefreshLabel();
    bool shown_ = false, open_ = false;
};

}  // namespace wp
