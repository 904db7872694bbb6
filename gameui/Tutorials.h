#pragma once

#include <string>

#include "engine/Sprite.h"

namespace wp {

// One item's tutorial card.
struct Tutorials {
    std::string nameItem;
    std::string itemInfo;
    const Sprite* spItem = nullptr;
};

}  // namespace wp
