#include <algorithm>

#include "audio/Audiomanager.h"
#include "board/BoardPace.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "engine/Engine.h"

namespace wp {

void CreatMap::CheckCatItemEmpty() {
    SaveMap();
    // Each batch starts falling as soon as it is found, before the next one moves its cells again.
    const int batches = GravityPass([this](const CatList& batch) { StartRoutine(ActionCatDown(batch)); });
    TouchCat::touchCat = false;
    if (batches == 0) StartRoutine(ActionCheckRowCat());
}

int CreatMap::GravityPass(const Callback<void(const CatList&)>& onBatch) {
    // Each empty cell with a cat right above it rises to the top of its column;
    // the cells above it drop one row. One batch per rising cell.
    int batches = 0;
    for (CatItem* h : catItems) {
        if (!h) continue;
        for (int i = 0; i < Row; ++i) {
            CatList batch;
            for (int j = Col - 1; j >= 0; --j) {
                CatItem* a = catItems(i, j);
                if (!a || a->IsEmpty() || !h->IsEmpty()) continue;
                if (a->cat.idX + 1 != h->cat.idX || a->cat.idY != h->cat.idY) continue;
                h->cat.idX = -1;
                for (CatItem* y : catItems) {
                    if (y && y->cat.idY == a->cat.idY && y->cat.idX <= a->cat.idX) {
                        ++y->cat.idX;
                        batch.push_back(y);
                    }
                }
            }
            if (batch.empty()) continue;
            ++batches;
            onBatch(batch);
        }
    }
    return batches;
}

void CreatMap::Land(CatItem* x, float punchSeconds) {
    Element& e = x->GetElement();
    GetEngine()
        .Tweens()
        .LocalMove(e, Vec3(PlaceOf(*x), 0), BoardPace::Of(0.25f))
        .SetEase(Ease::OutQuad)
        .OnComplete([this, x, punchSeconds] {
            Audiomanager::PlayCatItemFill();
            Element& el = x->GetElement();
            GetEngine()
                .Tweens()
                .PunchPosition(el, Vec3(0, PunchHeight(), 0), BoardPace::Of(punchSeconds), 10, 1)
                .SetEase(Ease::OutQuad)
                .OnComplete([this, x] { x->GetElement().SetLocalPosition(Vec3(PlaceOf(*x), 0)); });
        });
}

Routine CreatMap::ActionCatDown(CatList cats) {
    // Two waves over the same cells; each comes to rest wherever its logical
    // position is when its punch ends, so later batches win.
    for (std::size_t j = 0; j < cats.size(); ++j)
        Land(cats[j], std::max(0.0f, 0.1f - 0.01f * static_cast<float>(j)));
    co_await Seconds(0.001f);
    for (std::size_t j = 0; j < cats.size(); ++j)
        Land(cats[j], std::max(0.0f, 0.2f - 0.01f * static_cast<float>(j)));
    StartRoutine(ActionCheckRowCat());
}

Routine CreatMap::ActionCheckRowCat() {
    co_await Seconds(BoardPace::Of(0.5f));
    CheckRowCat();
}

void CreatMap::CheckRowCat() {
    // Each pass moves one empty column one step right; passes repeat until no
    // empty column has a non-empty column to its right.
    for (bool moved = true; moved;) {
        moved = false;
        for (CatItem* e : catItems) {
            if (!e || !e->IsEmpty() || e->cat.idX != Row - 1) continue;
            CatItem* right = getCat(e->cat.idX, e->cat.idY + 1);
            if (!right || right->IsEmpty()) continue;
            const int k = e->cat.idY;
            bool hasCat = std::any_of(catItems.begin(), catItems.end(),
                                      [k](CatItem* y) { return y && !y->IsEmpty() && y->cat.idY == k; });
            if (hasCat) continue;
            CatList& L = columnScratch_[0];
            CatList& R = columnScratch_[1];
            L.clear();
            R.clear();
            for (CatItem* y : catItems)
                if (y && y->cat.idY == k) L.push_back(y);
            for (CatItem* l : L)
                for (CatItem* y : catItems)
                    if (y && y->cat.idY == k + 1 && y->cat.idX == l->cat.idX) R.push_back(y);
            if (!R.empty()) {
                // A fall begun during the slide may end before it: the slide's
                // end then puts the cell where it is now, not where it was aimed.
                auto slide = [this](CatItem* c) {
                    GetEngine()
                        .Tweens()
                        .LocalMove(c->GetElement(), Vec3(PlaceOf(*c), 0), BoardPace::Of(0.5f))
                        .SetEase(Ease::OutQuad)
                        .OnComplete([this, c] { c->GetElement().SetLocalPosition(Vec3(PlaceOf(*c), 0)); });
                };
                for (std::size_t q = 0; q < L.size() && q < R.size(); ++q) {
                    --R[q]->cat.idY;
                    slide(R[q]);
                }
                for (CatItem* l : L) {
                    ++l->cat.idY;
                    slide(l);
                }
            }
            moved = true;
            break;
        }
    }
    CheckGameWinOrLose();
}

}  // namespace wp
