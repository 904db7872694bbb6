/*
 * Finds the group of same-coloured cells around a target and outlines it with the points it would
 * score. Each frame Update picks a target, makes sure a plain tap would be accepted, fills group_
 * through GroupAt and then calls Show or Hide. Show relies on group_ being fresh from that same
 * frame. Cells are looked up by the idX and idY they carry, not by their order in catItems.
 */
#include "board/GroupPreview.h"

#include <array>

#include "board/BoardCursor.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/Items.h"
#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace wp {

namespace {

// Caps both sides of the board so the lookup grid and the visited marks can be fixed arrays.
// Inside rejects anything past the cap, so raise it before using a longer side.
constexpr int kMaxSide = 16;
using CellGrid = std::array<std::array<CatItem*, kMaxSide>, kMaxSide>;

bool Inside(const CreatMap& b, int r, int c) {
    return r >= 0 && c >= 0 && r < b.Row && c < b.Col && r < kMaxSide && c < kMaxSide;
}

// The cells by their logical place, read once: the search looks at each many times.
CellGrid Cells(const CreatMap& board) {
    // Starts as all null, so a place with no cell reads as null and Poppable turns it down.
    CellGrid g{};
    for (CatItem* cell : board.catItems)
        if (cell && Inside(board, cell->cat.idX, cell->cat.idY)) g[cell->cat.idX][cell->cat.idY] = cell;
    return g;
}

bool Poppable(const CatItem* c) {
    return c && !c->IsEmpty() && !c->checkCat;
}

bool IsEmptyCell(const Element& e) {
    const CatItem* cell = e.tag == CatItem::kTag ? e.GetComponent<CatItem>() : nullptr;
    return cell && cell->IsEmpty();
}

}  // namespace

// A breadth-first flood over the four neighbours. The start must be one of board.catItems, because
// the cell pushed first is the one registered at its place.
std::vector<CatItem*> GroupAt(const CreatMap& board, const CatItem& start) {
    std::vector<CatItem*> group;
    if (!Poppable(&start) || !Inside(board, start.cat.idX, start.cat.idY)) return group;
    const CellGrid cells = Cells(board);
    std::array<std::array<bool, kMaxSide>, kMaxSide> seen{};
    group.push_back(cells[start.cat.idX][start.cat.idY]);
    seen[start.cat.idX][start.cat.idY] = true;
    static constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // The group doubles as the search queue: cells are appended while i walks it, and the loop
    // ends once no cell adds a neighbour. The size must therefore be read again on each pass.
    for (std::size_t i = 0; i < group.size(); ++i) {
        const CatType& at = group[i]->cat;
        for (const auto& s : kSteps) {
            const int r = at.idX + s[0], c = at.idY + s[1];
            if (!Inside(board, r, c) || seen[r][c]) continue;
            CatItem* n = cells[r][c];
            if (!Poppable(n) || n->cat.typeCat != start.cat.typeCat) continue;
            // Marked when queued rather than when visited. In a 2 x 2 block the far corner is
            // reached from two cells and would otherwise be added twice.
            seen[r][c] = true;
            group.push_back(n);
        }
    }
    return group;
}

void GroupPreview::Awake() {
    Instance = this;
}

void GroupPreview::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The cursor's cell while it is shown, else the cell under a resting mouse.
CatItem* GroupPreview::Target() const {
    // A shown cursor that does not take keys gives no target at all; the mouse is not consulted in
    // its place.
    if (BoardCursor* cursor = BoardCursor::Instance; cursor && cursor->Shown())
        return cursor->TakesKeys() ? cursor->Cell() : nullptr;
    const auto& hover = GetEngine().Hover();
    if (!hover) return nullptr;
    // An empty cell never takes a finger, so it never hides the cat under it.
    Element* hit = GetEngine().HitTest(*hover, IsEmptyCell);
    return hit && hit->tag == CatItem::kTag ? hit->GetComponent<CatItem>() : nullptr;
}

void GroupPreview::Update() {
    CreatMap* board = CreatMap::Instance;
    CatItem* target = board ? Target() : nullptr;
    // Only while a tap would pop the group: the board free, no item armed.
    const bool playable =
        !TouchCat::touchCat && !ArmedItem() && !AnyTutorialShowing() && !GAMEINFO::GAMEPAUSE;
    if (!target || !playable) return Hide();
    group_ = GroupAt(*board, *target);
    // A lone cell gives a group of 1 and an unpoppable one gives 0; neither gets an outline.
    if (group_.size() < 2) return Hide();
    Show(*target);
}

Element& GroupPreview::Edge(std::size_t i) {
    // Made as the largest group yet needs them, then kept.
    while (edges_.size() <= i) {
        Element& e = GetElement().CreateChild("PreviewEdge");
        Image& image = e.AddImage();
        image.color = color;
        // Keeps the strips out of pointer hits, since they lie over the very cats the pointer is
        // aimed at.
        image.raycastTarget = false;
        edges_.push_back(&e);
    }
    return *edges_[i];
}

void GroupPreview::Show(CatItem& target) {
    CreatMap& board = *CreatMap::Instance;
    const int n = static_cast<int>(group_.size());
    // The price of each cat grows with the group: 2 cats give 2 * 100 = 200, 5 cats give 5 * (100
    // + 20 * 3) = 800.
    points_ = n * SCORE::PerCat(n);
    const CellGrid cells = Cells(board);
    auto inGroup = [&](int r, int c) {
        if (!Inside(board, r, c)) return false;
        CatItem* x = cells[r][c];
        return Poppable(x) && x->cat.typeCat == target.cat.typeCat &&
               std::find(group_.begin(), group_.end(), x) != group_.end();
    };
    // Each side of a cell that borders no cell of the group is a piece of the outline.
    std::size_t used = 0;
    // Lower than any real box, so the first cell sets it; it ends as the upper edge of the highest
    // cell in the group.
    float top = -1e30f;
    for (CatItem* cell : group_) {
        const RootRect box = RootRectOf(cell->GetElement());
        const Vec2 half = box.size * 0.5f;
        top = std::max(top, box.centre.y + half.y);
        const int r = cell->cat.idX, c = cell->cat.idY;
        const float t = thickness;
        // Row -1 is the upper side, as rows count downwards while y grows upwards. Each strip is
        // pulled in by half its thickness to stay inside the box: with a height of 70 and a
        // thickness of 8 the upper strip is centred at 31 and spans 27 to 35.
        const struct {
            int dr, dc;
            Vec2 at, size;
        } sides[4] = {
            {-1, 0, {0, half.y - t / 2}, {box.size.x, t}},
            {1, 0, {0, -half.y + t / 2}, {box.size.x, t}},
            {0, -1, {-half.x + t / 2, 0}, {t, box.size.y}},
            {0, 1, {half.x - t / 2, 0}, {t, box.size.y}},
        };
        for (const auto& s : sides) {
            // A side shared by two cells of the group is skipped from both, so a pair draws 6
            // strips and three in a row draw 8.
            if (inGroup(r + s.dr, c + s.dc)) continue;
            Element& e = Edge(used++);
            e.SetActive(true);
            e.SetSize(s.size);
            e.SetPosition(Vec3(box.centre + s.at, 0));
        }
    }
    // Strips left over from a larger group are switched off: going from 8 strips to 6 hides the
    // last two.
    for (std::size_t i = used; i < edges_.size(); ++i) edges_[i]->SetActive(false);
    if (points) {
        const RootRect at = RootRectOf(target.GetElement());
        points->SetActive(true);
        // Centred on the target's column but raised above the whole group, so the label does not
        // cover its upper cells.
        points->SetPosition(Vec3(Vec2{at.centre.x, top + at.size.y * 0.35f}, 0));
        if (Text* text = points->GetText()) text->text = "+" + std::to_string(points_);
        points->SetAsLastSibling();
    }
}

// Clears the data along with the drawing, so Group and Points agree with what is on screen. The
// strips are kept for the next group.
void GroupPreview::Hide() {
    group_.clear();
    points_ = 0;
    for (Element* e : edges_) e->SetActive(false);
    if (points) points->SetActive(false);
}

}  // namespace wp
