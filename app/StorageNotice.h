#pragma once

#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace wp {

class Element;

// A small banner at the top of the screen, for the few seconds it takes to
// read, when the player's progress is not being kept. It asks `take` once a
// frame; take gives a text once, else nothing. Taps pass through it.
class StorageNotice : public Behaviour {
  public:
    static constexpr float kSeconds = 5;

    static StorageNotice& Install(Engine& engine, std::function<std::string()> take);
    void Update() override;

  private:
    std::function<std::string()> take_;
    Element* banner_ = nullptr;
    float left_ = 0;
};

}  // namespace wp
