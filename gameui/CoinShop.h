#pragma once

#include "engine/Behaviour.h"
#include "engine/Hook.h"

namespace wp {

// The coin shop's buy buttons. A purchase runs TextSkill afterwards so the
// live game screen refreshes its stock labels.
class CoinShop : public Behaviour {
  public:
    static inline Hook<> TextSkill;
};

}  // namespace wp
