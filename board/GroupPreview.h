#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FocusRing.h"

namespace wp {

class CatItem;
class CreatMap;

// The cells of the group a tap on `cell` would pop (itself included), found
// on a copy of the colours so the board is left as it is. Empty for an empty
// cell or a cell of the move being played.
std::vector<CatItem*> GroupAt(const CreatMap& board, const CatItem& cell);

// What a tap would do, shown before it: the outline of the group under the
// board cursor or the resting mouse and the points it would add. Drawn over
// the board, changing nothing; shown only while a tap would pop that group.
class GroupPreview : public Behaviour {
  public:
    static inline GroupPreview* Instance = nullptr;
    Color color = Color::White();
    float thickness = 8;        // canvas units
    Element* points = nullptr;  // "+{0}" over the group; content makes it

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The group shown now; empty when none is.
    const std::vector<CatItem*>& Group() const { return group_; }
    int Points() const { return points_; }

  private:
    CatItem* Target() const;
    void Show(CatItem& target);
    void Hide();
    Element& Edge(std::size_t i);
    std::vector<Element*> edges_;
    std::vector<CatItem*> group_;
    int points_ = 0;
};

}  // namespace wp
