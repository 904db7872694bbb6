#include <cassert>
#include <cstdint>

#include "ads/APIHelper.h"
#include "audio/Audiomanager.h"
#include "board/BoardScreen.h"
#include "board/CreatMap.h"
#include "board/FixScreen.h"
#include "board/GameState.h"
#include "board/PlayerStats.h"
#include "board/PoolManager.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "persistence/DailyPlay.h"
#include "persistence/StringData.h"

namespace wp {

namespace {
// Cats start this high in the board plane, above the top of the screen.
constexpr float kSpawnHeight = 20;
}  // namespace

void CreatMap::ActionCreatCat() {
    StopAllRoutines();
    // A move cut short pops no more cats; its banked points show at once.
    if (uIGame && bankedLeft_ > 0) uIGame->ShowBanked(bankedLeft_);
    bankedLeft_ = 0;
    playingOut_ = false;
    StartRoutine(CreatCat());
}

Routine CreatMap::CreatCat() {
    ReTime = false;
    // No taps until the drop-in is over: its end frees the lock, so a move
    // begun on the falling cells would run on unguarded.
    TouchCat::touchCat = true;
    // The daily board is dealt from its date alone, so every player gets the
    // same one; the game's own draws then go on from a number they gave.
    const bool daily = DailyPlay::inPlay && PreferenceStore::GetInt(StringData::CONTINUE) != 1;
    std::uint64_t resume = 0;
    if (daily) {
        resume = static_cast<std::uint64_t>(Random::Range(0, INT32_MAX)) << 31 ^
                 static_cast<std::uint64_t>(Random::Range(0, INT32_MAX));
        Random::Seed(DailyPlay::Seed(DailyPlay::date));
    }
    if (PoolManager::Instance) PoolManager::Instance->PerCentCat();
    // Dealt above the screen and saved at once: whenever the player leaves from
    // now on, Continue brings back the board that drops in.
    const bool dealt = Deal();
    if (daily) Random::Seed(resume);
    if (!dealt) co_return;
    PlayerStats::LevelReached(PreferenceStore::GetInt(StringData::CURRENT));
    co_await Seconds(1.0f);
    ResetData();
    // On the grid from now on: until here no one finds them by place.
    for (int r = 0; r < Row; ++r)
        for (int c = 0; c < Col; ++c)
            if (CatItem* cell = catItems(r, c)) {
                cell->cat.idX = r;
                cell->cat.idY = c;
            }
    StartRoutine(Fill());
}

bool CreatMap::Deal() {
    assert(static_cast<std::size_t>(Row * Col) <= CatList::kCapacity);  // a move's lists hold a whole board
    catItems.Reset(Row, Col);
    CatPos.Reset(Row, Col);
    if (FixScreen::Instance) layout_ = FixScreen::Instance->CatMap();
    const DistanceCat& d = layout_;
    PoolManager* pools = PoolManager::Instance;
    if (!pools) return false;

    Vec2 rowStart = d.DistanceScreen;
    for (int r = 0; r < Row; ++r) {
        Vec2 at = rowStart;
        for (int c = 0; c < Col; ++c) {
            CatPos(r, c) = at;
            at += Vec2(d.DirX, 0);
            Vec2 spawn(static_cast<float>(c) * d.DirX, kSpawnHeight);
            CatItem* cell = pools->GetCatItem(spawn, r * Col + c);
            if (!cell) continue;
            cell->cat.idX = cell->cat.idY = -1;
            Element& e = cell->GetElement();
            e.SetParent(Map);
            e.SetLocalPosition(Vec3(spawn, 0));
            e.localScale = {1, 1, 1};
            e.SetSize({d.CatSize, d.CatSize});
            catItems(r, c) = cell;
        }
        rowStart += Vec2(0, -d.DirY);
    }
    SaveMap();
    return true;
}

Routine CreatMap::Fill() {
    for (int r = Row - 1; r >= 0; --r) {
        for (int c = Col - 1; c >= 0; --c) {
            CatItem* x = catItems(r, c);
            if (!x) continue;
            Element& e = x->GetElement();
            if (!x->IsEmpty() && e.GetImage()) e.GetImage()->color = Color::White();
            GetEngine()
                .Tweens()
                .LocalMove(e, Vec3(CatPos(r, c), 0), 0.15f)
                .SetEase(Ease::OutQuad)
                .OnComplete([x] {
                    x->CatNomarl();
                    auto& tw = x->GetEngine().Tweens();
                    tw.ShakeScale(x->GetElement(), 1.0f, 0.15f, 10, 90, true).OnComplete([x] {
                        x->GetEngine().Tweens().Scale(x->GetElement(), 1.0f, 0.15f).SetEase(Ease::OutQuad);
                    });
                });
        }
        Audiomanager::PlayCatItemFill();
        co_await Seconds(0.05f);
    }
    TouchCat::touchCat = false;
    if (PreferenceStore::GetInt(StringData::CONTINUE) == 1) {
        // A restored board: let its empty cells rise and its empty columns close.
        PreferenceStore::SetInt(StringData::CONTINUE, 0);
        CheckCatItemEmpty();
    }
    co_await Seconds(3.5f);
    if (APIHelper::Instance) APIHelper::Instance->ShowBanner();
}

void CreatMap::RemoveCatitem(Callback<void()> callBack) {
    if (PoolManager* pools = PoolManager::Instance)
        for (CatItem* cell : catItems)
            if (cell) pools->RemoveCatItem(*cell);
    if (callBack) callBack();
}

}  // namespace wp
