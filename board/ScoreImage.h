#pragma once

#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Sprite.h"

namespace wp {

class Element;

// A floating score number drawn with digit sprites; place 0 is the units digit.
class ScoreImage : public Behaviour {
  public:
    std::vector<Element*> imgScore;
    std::array<const Sprite*, 10> SpNumber{};

    void ScoreInIt(int number);
    // Decimal digits, least significant first; none for 0.
    static std::vector<int> CheckNumber(int number);
    const Sprite* GetSprite(int number) const;
};

}  // namespace wp
