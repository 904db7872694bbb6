#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Element;

// Says so when the list on show has no rows.
class EmptyListHint : public Behaviour {
  public:
    Element* lists[3] = {nullptr, nullptr, nullptr};
    void Update() override;
};

}  // namespace wp
