#pragma once

#include "engine/Components.h"

namespace wp {

// One playable sound as the scene sets it up: the samples and how a source plays them.
struct Clip {
    const AudioClip* clip = nullptr;
    float Volume = 1;
    bool Loop = false;
};

}  // namespace wp
