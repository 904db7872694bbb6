#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Element;
class Engine;
class ParticleEffect;

// A test tree that shows what the backend draws: a gradient background,
// sprites, outlined and symbol text, a button that counts its clicks, a
// spinning star, a pulsing heart, fill bars and a particle burst.
void BuildDemoScreen(Engine& engine, Element& root);

class DemoScreen : public Behaviour {
  public:
    Element* clickLabel = nullptr;
    Element* bar = nullptr;
    Element* ring = nullptr;
    Element* heart = nullptr;
    ParticleEffect* burst = nullptr;

    void Start() override;
    void Update() override;
    void OnClickDemoButton();
    int clicks = 0;

  private:
    void Pulse(bool up);
};

}  // namespace wp
