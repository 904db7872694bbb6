#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Element;

// Says so when the list on show has no rows.
class EmptyListHint : public Behaviour {
  public:
    Element* lists[2] = {nullptr, nullptr};
    void Update() override;
};

}  // namespace wp
