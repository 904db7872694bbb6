#pragma once

#include "engine/Behaviour.h"

namespace wp {

// Puts the cats in the palette the player chose (the usual one or high
// contrast): the pool's kinds, their pop tints and every cat on the board.
class CatPalette : public Behaviour {
  public:
    // Before the screen's first frame is drawn.
    void Start() override { Apply(); }
    static void Apply();
};

}  // namespace wp
