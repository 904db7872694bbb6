#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Element;

// The raised tab is the selected one; the other is tinted down a little.
class TabLook : public Behaviour {
  public:
    Element* tabs[3] = {nullptr, nullptr, nullptr};
    void Update() override;
};

}  // namespace wp
