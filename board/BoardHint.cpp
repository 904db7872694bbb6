#include "board/BoardHint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/HintGate.h"
#include "board/Items.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "persistence/PlayerSettings.h"

namespace wp {

namespace {
// Kept from one look to the next: once it has looked at a board, a look allocates nothing.
struct Look {
    Grid<CatItem*> at;
    Grid<char> seen;
    std::vector<CatItem*> best, group;
};
}  // namespace

const std::vector<CatItem*>& BoardHint::LargestGroup(const CreatMap& board) {
    static Look look;
    auto& [at, seen, best, group] = look;
    // Cells by logical place; a cell off the grid (still dropping in) has none.
    at.Reset(board.Row, board.Col);
    for (CatItem* cell : board.catItems)
        if (cell && !cell->IsEmpty() && at.Contains(cell->cat.idX, cell->cat.idY))
            at(cell->cat.idX, cell->cat.idY) = cell;
    seen.Reset(board.Row, board.Col);
    best.clear();
    for (int r = 0; r < board.Row; ++r)
        for (int c = 0; c < board.Col; ++c) {
            if (!at(r, c) || seen(r, c)) continue;
            group.assign(1, at(r, c));
            seen(r, c) = 1;
            for (std::size_t i = 0; i < group.size(); ++i) {
                const int gr = group[i]->cat.idX, gc = group[i]->cat.idY;
                for (auto [dr, dc] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
                    const int nr = gr + dr, nc = gc + dc;
                    if (!at.Contains(nr, nc) || seen(nr, nc) || !at(nr, nc)) continue;
                    if (at(nr, nc)->cat.typeCat != at(r, c)->cat.typeCat) continue;
                    seen(nr, nc) = 1;
                    group.push_back(at(nr, nc));
                }
            }
            if (group.size() > best.size()) best.swap(group);
        }
    if (best.size() < 2) best.clear();
    return best;
}

// The board is in play and waits for a tap: no move running, no card, panel
// or pause over it, and its outcome not yet decided.
bool BoardHint::Waiting() {
    const CreatMap* board = CreatMap::Instance;
    return board && board->ReTime && !TouchCat::touchCat && !GAMEINFO::GAMEPAUSE && !AnyTutorialShowing();
}

bool BoardHint::Wanted() {
    return HintGate::allowed && PlayerSettings::Load().hint;
}

void BoardHint::Update() {
    Engine& e = GetEngine();
    const double now = e.Time();
    if (!Waiting()) {
        Hide();
        waitingSince_ = now;
        return;
    }
    const double quietSince = std::max(waitingSince_, e.LastInputTime());
    if (Showing()) {
        if (quietSince > shownAt_) {
            Hide();
            return;
        }
        // An idle animation like any other: once the player has been away
        // long enough it holds where it is, still showing, and the game sleeps.
        if (!e.IdleAnimationsRun()) return;
        breath_ += std::min(e.DeltaTime(), 0.1f);
        Breathe(breath_);
        e.KeepAwake();
        return;
    }
    if (now - quietSince < kWait) {
        e.WakeAt(quietSince + kWait);
        return;
    }
    // Looked once per quiet spell: a board without a move stays without one.
    if (lookedAt_ == quietSince) return;
    lookedAt_ = quietSince;
    if (Wanted() && CreatMap::Instance) Show(LargestGroup(*CreatMap::Instance));
}

void BoardHint::Show(const std::vector<CatItem*>& group) {
    if (group.empty()) return;
    group_.assign(group.begin(), group.end());
    shownAt_ = GetEngine().Time();
    breath_ = 0;
    GetElement().SetAsLastSibling();  // over every cell
    for (std::size_t i = 0; i < glows.size(); ++i) {
        const bool on = i < group_.size();
        glows[i]->SetActive(on);
        if (on) glows[i]->SetLocalPosition(group_[i]->GetElement().LocalPosition());
    }
    Breathe(0);
}

void BoardHint::Breathe(float t) {
    const float w = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * t / kBreath);
    const float alpha = (kLowAlpha + (kHighAlpha - kLowAlpha) * w) * std::min(1.0f, t / kFadeIn);
    const float scale = 1 + (kSwell - 1) * w;
    for (std::size_t i = 0; i < group_.size() && i < glows.size(); ++i) {
        glows[i]->localScale = {scale, scale, 1};
        if (auto* img = glows[i]->GetImage()) img->color.a = alpha;
    }
}

void BoardHint::Hide() {
    if (!Showing()) return;
    for (std::size_t i = 0; i < group_.size() && i < glows.size(); ++i) glows[i]->SetActive(false);
    group_.clear();
}

}  // namespace wp
