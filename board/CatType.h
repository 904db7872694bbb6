#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Sprite.h"

namespace wp {

// A cell's colour, faces and logical grid position. Owned by its CatItem.
struct CatType {
    enum Type : std::int32_t {
        CATYELLOW = 0,
        CATPURPLE = 1,
        CATRAINBOW = 2,  // never given to a cell by the board
        CATBLUE = 3,
        CATGREEN = 4,
        CATWHITE = 5,
        CATEMPTY = 6,  // the cat has been removed; drawn fully transparent
    };

    Type typeCat = CATYELLOW;
    const Sprite* CatNormal = nullptr;
    const Sprite* CatSmile = nullptr;
    std::int32_t idX = 0;  // row, 0 at the top
    std::int32_t idY = 0;  // column, 0 at the left

    bool IsEmpty() const { return typeCat == CATEMPTY; }
};

// The enumeration's value name ("CATBLUE"), as the save code table is keyed by it.
std::string_view TypeName(CatType::Type type);

}  // namespace wp
