#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace wp {

// A slow bob, each cat a little after the one before.
class Bob : public Behaviour {
  public:
    float phase = 0, height = 10, period = 2.4f;
    void Start() override;
    void Update() override;

  private:
    Vec2 base_;
    float clock_ = 0;
};

}  // namespace wp
