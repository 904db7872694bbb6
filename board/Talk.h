#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Element;
class ParticleEffect;

// The praise banners that greet large groups.
class Talk : public Behaviour {
  public:
    Element* Cool = nullptr;
    Element* Excellent = nullptr;
    Element* Good = nullptr;
    Element* Wow = nullptr;
    // Thrown across the screen as the banner of the largest groups lands.
    ParticleEffect* sparkle = nullptr;

    Element* COOL() const { return Cool; }
    Element* EXCELLENT() const { return Excellent; }
    Element* GOOD() const { return Good; }
    Element* WOW() const { return Wow; }

    void Start() override;
    void ActionTalk(Element* pos);
};

}  // namespace wp
