#pragma once

#include "engine/Behaviour.h"
#include "engine/FocusRing.h"

namespace wp {

class CatItem;

// The keyboard's and the controller's finger on the board: a frame over one
// cell, moved a cell at a time, that presses the cell it is on through the
// pointer path a tap takes. Shown from the first key; a mouse moving or
// pressing puts it away.
class BoardCursor : public Behaviour {
  public:
    static inline BoardCursor* Instance = nullptr;
    Color color = Color::Rgb(0xffd34d);
    float thickness = 12, margin = 6;  // canvas units
    int row = 4, col = 4;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The board takes the keys: a board with its cells, and nothing (a panel, a
    // tutorial card) lying over it.
    bool TakesKeys() const;
    // Shows the cursor, or moves it one cell (rows grow downwards), staying on the board.
    void Move(int dRow, int dCol);
    // A tap on the cell under the cursor; false when the cursor is not shown.
    bool Press();
    // Until the mouse moves or presses: the player's hand has gone back to it.
    bool Shown() const;
    void Hide();
    CatItem* Cell() const;

  private:
    Frame frame_;
    bool shown_ = false;
    std::uint64_t presses_ = 0, hovers_ = 0;
};

}  // namespace wp
