#include "board/BoardCursor.h"

#include <algorithm>

#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/Items.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace wp {

void BoardCursor::Awake() {
    Instance = this;
    frame_.Build(element(), "CursorBar", color, thickness);
    presses_ = engine().PlayerPresses();
    hovers_ = engine().HoverMoves();
}

void BoardCursor::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

CatItem* BoardCursor::Cell() const {
    CreatMap* board = CreatMap::Instance;
    return board ? board->getCat(row, col) : nullptr;
}

bool BoardCursor::TakesKeys() const {
    if (AnyTutorialShowing()) return false;
    CatItem* cell = Cell();
    if (!cell) return false;
    // Whatever a finger would meet at the cell's centre: a panel's veil covers it.
    Element* hit = engine().HitTest(RootRectOf(cell->element()).centre);
    return hit && hit->tag == CatItem::kTag;
}

void BoardCursor::Move(int dRow, int dCol) {
    engine().NoteInput();
    const bool wasShown = Shown();
    presses_ = engine().PlayerPresses();
    hovers_ = engine().HoverMoves();
    if (wasShown) {
        CreatMap* board = CreatMap::Instance;
        const int rows = board ? board->Row : 10, cols = board ? board->Col : 10;
        row = std::clamp(row + dRow, 0, rows - 1);
        col = std::clamp(col + dCol, 0, cols - 1);
    }
    shown_ = true;
    Update();
}

bool BoardCursor::Press() {
    engine().NoteInput();
    CatItem* cell = Cell();
    if (!Shown() || !cell) {
        Move(0, 0);
        return false;
    }
    engine().ClickAt(cell->element());
    return true;
}

bool BoardCursor::Shown() const {
    return shown_ && engine().PlayerPresses() == presses_ && engine().HoverMoves() == hovers_;
}

void BoardCursor::Hide() {
    shown_ = false;
    frame_.Hide();
}

void BoardCursor::Update() {
    if (!shown_) return;
    if (!Shown()) return Hide();
    CatItem* cell = Cell();
    if (!cell || !TakesKeys()) return frame_.Hide();
    frame_.Show(RootRectOf(cell->element()), margin);
}

}  // namespace wp
