#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Element;

// A rocket's launch: its sound, and a fading shake of the tile it flies from.
class AudioAnim : public Behaviour {
public:
    Element* Tile = nullptr;

    void Awake() override;
};

}  // namespace wp
