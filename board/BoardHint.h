#pragma once

#include <vector>

#include "engine/Behaviour.h"

namespace wp {

class CatItem;
class CreatMap;
class Element;

// The gentle hint: once a board with a move has waited kWait seconds without
// any input, a soft glow breathes over its largest group until the next one.
// It lies on a layer of its own over the cells and never touches them.
class BoardHint : public Behaviour {
  public:
    static constexpr double kWait = 8;
    // One slow breath every two seconds, far from a flash; it swells no more
    // than a twentieth.
    static constexpr float kBreath = 2.0f, kFadeIn = 0.6f;
    static constexpr float kLowAlpha = 0.4f, kHighAlpha = 0.9f, kSwell = 1.05f;

    std::vector<Element*> glows;  // one per cell the board can have, hidden

    void Update() override;
    bool Showing() const { return !group_.empty(); }
    const std::vector<CatItem*>& Group() const { return group_; }

    // The board's largest group, the first found in row order on a tie; empty
    // when the board has no move. Valid until the next call.
    static const std::vector<CatItem*>& LargestGroup(const CreatMap& board);

  private:
    static bool Waiting();
    static bool Wanted();
    void Show(const std::vector<CatItem*>& group);
    void Breathe(float t);
    void Hide();

    std::vector<CatItem*> group_;
    double waitingSince_ = 0, shownAt_ = 0, lookedAt_ = -1;
    float breath_ = 0;  // seconds the glow has breathed
};

}  // namespace wp
