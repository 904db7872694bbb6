#pragma once

#include "board/CatType.h"
#include "engine/Behaviour.h"

namespace wp {

// The visual of one board cell; its element carries the tag "CAT".
class CatItem : public Behaviour {
  public:
    static constexpr std::string_view kTag = "CAT";

    CatType cat;
    bool checkCat = false;  // visited mark of the group search

    void CatSmile();
    void CatNomarl();
    // A quick no-no shake: this cat has no neighbour of its colour.
    void Wiggle();
    // A quick squash and spring back in the moment before the cat pops.
    void Squash();
    bool IsEmpty() const { return cat.IsEmpty(); }
};

}  // namespace wp
