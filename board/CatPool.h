#pragma once

#include <functional>
#include <string>

#include "board/CatType.h"
#include "engine/Math.h"

namespace wp {

class CatItem;
class Element;
class ScoreImage;

// One cat kind of the pool's list; a cell taking this kind copies `type`.
struct CatPool {
    std::string NameCat;
    const Sprite* Cat = nullptr;
    CatType type;
};

// The tint of the pop burst for each colour.
struct FaceCat {
    Color CATBLUE;
    Color CATGREEN;
    Color CATYELLOW;
    Color CATWHITE;
    Color CATPURPLE;
};

// Templates are factories: each call builds one fresh copy under the parent.
using ElementTemplate = std::function<Element&(Element& parent)>;
using CatItemTemplate = std::function<CatItem&(Element& parent)>;
using ScoreImageTemplate = std::function<ScoreImage&(Element& parent)>;

// One effect pool.
struct CatMaterials {
    std::string NameEffectCat;
    ElementTemplate catEffect;
    int NumEffect = 0;
    Element* PosParet = nullptr;
};

// Settings of the floating-number pool.
struct SCOREIMAGE {
    std::string Name;
    ScoreImageTemplate imgScore;
    Element* parentScore = nullptr;
    int IndexScore = 0;
};

}  // namespace wp
