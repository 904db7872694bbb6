/*
 * Keeps a keyboard cursor as a row and column and looks the cell up through CreatMap when needed,
 * so no cell pointer is held between calls. Move and Press handle the keys, while Update redraws
 * the frame. The cursor counts as shown only while the engine's press and hover counts equal those
 * stored at the last Move.
 */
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
    frame_.Build(GetElement(), "CursorBar", color, thickness);
    presses_ = GetEngine().PlayerPresses();
    hovers_ = GetEngine().HoverMoves();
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
    Element* hit = GetEngine().HitTest(RootRectOf(cell->GetElement()).centre);
    return hit && hit->tag == CatItem::kTag;
}

void BoardCursor::Move(int dRow, int dCol) {
    GetEngine().NoteInput();
    // Taken before the counts are refreshed below, since Shown() compares against them. A key that
    // finds the cursor hidden only reveals it; the next one steps it, and row 0 with dRow -1
    // clamps back to 0.
    const bool wasShown = Shown();
    presses_ = GetEngine().PlayerPresses();
    hovers_ = GetEngine().HoverMoves();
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
    GetEngine().NoteInput();
    CatItem* cell = Cell();
    if (!Shown() || !cell) {
        Move(0, 0);
        return false;
    }
    GetEngine().ClickAt(cell->GetElement());
    return true;
}

bool BoardCursor::Shown() const {
    return shown_ && GetEngine().PlayerPresses() == presses_ && GetEngine().HoverMoves() == hovers_;
}

void BoardCursor::Hide() {
    shown_ = false;
    frame_.Hide();
}

void BoardCursor::Update() {
    if (!shown_) return;
    if (!Shown()) return Hide();
    CatItem* cell = Cell();
    // Only the frame goes; shown_ stays set, so it returns once the cell takes keys again.
    if (!cell || !TakesKeys()) return frame_.Hide();
    frame_.Show(RootRectOf(cell->GetElement()), margin);
}

}  // namespace wp
