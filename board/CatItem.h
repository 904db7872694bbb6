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

    // The cell shows a cat of this kind from now on (its colour and both faces).
    void TakeKind(const CatType& kind);
    // The cell holds no cat any more, and is out of the move being played;
    // how the cat leaves the screen is the caller's.
    void Vacate();
    // Vacated and drawn transparent: a removed cat leaves an empty cell in place.
    void BecomeEmpty();
};

}  // namespace wp
