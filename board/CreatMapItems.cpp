#include <algorithm>
#include <utility>

#include "audio/Audiomanager.h"
#include "board/BoardPace.h"
#include "board/BoardScreen.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/MapTouch.h"
#include "board/PlayerStats.h"
#include "board/PoolManager.h"
#include "engine/Engine.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

// Every cell an item wobbles gets the same small, fading scale shake.
constexpr float kShakeStrength = 0.25f;
constexpr int kShakeVibrato = 5;

void ShakeCell(CatItem& x, float seconds) {
    x.GetEngine()
        .Tweens()
        .ShakeScale(x.GetElement(), seconds, kShakeStrength, kShakeVibrato, 90, true)
        .SetEase(Ease::OutQuad);
}

// The cells an item takes are marked from the moment it is used, so the board
// saved then already has them gone.
void Mark(CatList& cells) {
    for (CatItem* x : cells) x->checkCat = true;
}

// The armed item has done its work: the buttons are free again.
void Disarm(bool& flag) {
    flag = false;
    SKILL::INUSE = false;
}

// The bomb's cells burst as their fade begins, while they still have their colour.
void Burst(CreatMap& board, CatItem& x) {
    if (PoolManager::Instance)
        PoolManager::Instance->GetEffect(x.GetElement().Position().XY(), StringData::CAT, board.Map, &x);
}

void Effect(CreatMap& board, std::string_view name, Vec2 rootPos) {
    if (PoolManager::Instance) PoolManager::Instance->GetEffect(rootPos, name, board.Map, nullptr);
}

}  // namespace

// Armed items: each tap with an item armed starts that item's routine.
void CreatMap::ActionUseBomb(CatItem* cat) {
    StartRoutine(UseItemBomb(cat));
}
void CreatMap::ActionUsePawSkill(CatItem* cat) {
    StartRoutine(UseItemPaw(cat));
}
void CreatMap::ActionUseCatRainBow(CatItem* cat) {
    StartRoutine(UseItemCatRainBow(cat));
}
void CreatMap::ActionSkillRerange() {
    StartRoutine(UseSkillRerange());
}
void CreatMap::UseItemSwapCat(CatItem* cat) {
    StartRoutine(ActionUseItemSwapCat(cat));
}

Routine CreatMap::UseItemPaw(CatItem* cat) {
    if (!cat) co_return;
    Audiomanager::PlayEffectPaw();
    // The swipe starts just above the top of the tapped column.
    const float step = Row > 1 ? CatPos(0, 0).y - CatPos(1, 0).y : 0.0f;
    const Vec2 top(cat->GetElement().LocalPosition().x, CatPos(0, 0).y + step);
    if (Map) Effect(*this, StringData::CATPAW, Map->LocalToRoot().Apply(top));

    CatList column;
    for (CatItem* x : catItems) {
        if (!x || x->cat.idY != cat->cat.idY) continue;
        column.push_back(x);
        ShakeCell(*x, 1.0f);
    }
    // Empty cells count towards the size, so a paw always pays as a full column.
    const int n = static_cast<int>(column.size());
    const int s = SCORE::PerCat(n);
    const int cats = static_cast<int>(
        std::count_if(column.begin(), column.end(), [](CatItem* x) { return !x->IsEmpty(); }));
    Mark(column);
    TakeMove(cats * s);
    PlayerStats::CatsPopped(cats);
    for (CatItem* x : column)
        if (!x->IsEmpty()) co_await PopCat(x, s);
    FlyItemScore(*cat, cats * s);
    if (uIGame) uIGame->checkGameWin();
    co_await Seconds(0.5f);
    Disarm(SKILL::PAW);
    CheckCatItemEmpty();
}

Routine CreatMap::UseItemBomb(CatItem* cat) {
    if (!cat) co_return;
    CatList blast;
    blast.push_back(cat);
    for (CatItem* x : catItems) {
        if (!x || x == cat) continue;
        const int dr = x->cat.idX - cat->cat.idX, dc = x->cat.idY - cat->cat.idY;
        if (std::max(std::abs(dr), std::abs(dc)) == 1) blast.push_back(x);
    }
    // Empty neighbours are caught in the blast too and score like cats.
    const int n = static_cast<int>(blast.size());
    const int s = SCORE::PerCat(n);
    Mark(blast);
    TakeMove(n * s);
    PlayerStats::CatsPopped(static_cast<int>(
        std::count_if(blast.begin(), blast.end(), [](CatItem* x) { return !x->IsEmpty(); })));
    Effect(*this, StringData::BOMB, cat->GetElement().Position().XY());
    // The blast jolts the whole board; a punch ends where it began.
    if (Map) GetEngine().Tweens().PunchPosition(*Map, {22, 14, 0}, 0.35f, 14, 0.7f);
    FlyItemScore(*cat, n * s);
    for (CatItem* x : blast) {
        x->CatSmile();
        co_await Seconds(BoardPace::Of(0.1f));
        CountCat(s);
        x->GetEngine()
            .Tweens()
            .ShakeScale(x->GetElement(), 0.5f, kShakeStrength, kShakeVibrato, 90, true)
            .SetEase(Ease::OutQuad)
            .OnComplete([this, x] {
                x->GetEngine().Tweens().Fade(x->GetElement(), 0.0f, 0.25f);
                Burst(*this, *x);
                x->Vacate();
            });
    }
    if (uIGame) uIGame->checkGameWin();
    Audiomanager::PlayEffectBomb();
    co_await Seconds(1.0f);  // the last shake and fade end within it
    Disarm(SKILL::BOMB);
    CheckCatItemEmpty();
}

Routine CreatMap::UseItemCatRainBow(CatItem* cat) {
    if (!cat) co_return;
    const CatType::Type colour = cat->cat.typeCat;
    CatList same;
    for (CatItem* x : catItems)
        if (x && x->cat.typeCat == colour) same.push_back(x);
    const int n = static_cast<int>(same.size());
    const int s = SCORE::PerCat(n);
    Mark(same);
    TakeMove(n * s);
    PlayerStats::CatsPopped(n);
    Audiomanager::PlayEffectCatRainBow();
    co_await Seconds(0.1f);
    for (CatItem* x : same) Effect(*this, StringData::CATRAINBOW, x->GetElement().Position().XY());
    for (CatItem* x : same) co_await PopCat(x, s);
    FlyItemScore(*cat, n * s);
    if (uIGame) uIGame->checkGameWin();
    co_await Seconds(1.0f);
    Disarm(SKILL::RAINBOW);
    CheckCatItemEmpty();
}

Routine CreatMap::UseSkillRerange() {
    if (CatPos.Empty()) co_return;
    const Vec2 centre = CatPos(std::min(5, Row - 1), std::min(5, Col - 1));
    // The new colours are drawn and saved at once; each cat shows its own when it
    // reaches the centre, so leaving at any moment keeps the rearranged board.
    if (PoolManager* pools = PoolManager::Instance) {
        for (CatItem* x : catItems) {
            if (!x || x->IsEmpty()) continue;
            Image* img = x->GetElement().GetImage();
            const Sprite* shown = img ? img->sprite : nullptr;
            pools->CatRerangeItem(*x);
            if (img) img->sprite = shown;
        }
    }
    SaveMap();
    // The cats leave for the centre one a frame and go home smiling; a cat at rest shows its normal face.
    for (CatItem* x : catItems) {
        if (!x || x->IsEmpty()) continue;
        GetEngine()
            .Tweens()
            .LocalMove(x->GetElement(), Vec3(centre, 0), 0.25f)
            .SetEase(Ease::OutCirc)
            // The cell may be back in its pool, and the board gone, before this ends.
            .OnComplete([x, home = PlaceOf(*x)] {
                x->CatSmile();
                x->GetEngine()
                    .Tweens()
                    .LocalMove(x->GetElement(), Vec3(home, 0), 0.25f)
                    .SetEase(Ease::OutCirc)
                    .OnComplete([x] { x->CatNomarl(); });
            });
        co_await NextFrame();
    }
    co_await NextFrame();
    if (PoolManager::Instance) PoolManager::Instance->RemoveCatSkill();
    Disarm(SKILL::RERANGE);
    co_await Seconds(0.5f);
    // No settle step: the new colours are judged after the next tap.
    TouchCat::touchCat = false;
}

// Exchanges two picked cats. Nothing in the game's input reaches it.
Routine CreatMap::ActionUseItemSwapCat(CatItem* cat) {
    if (!cat) co_return;
    bool picked = true;
    if (!catPaw1 && !catPaw2)
        catPaw1 = cat;
    else if (catPaw1 && !catPaw2)
        catPaw2 = cat;
    else
        picked = false;
    if (picked) {
        Audiomanager::PlayClickButtonSoundClick();
        cat->CatSmile();
        ShakeCell(*cat, 1.0f);
    }
    if (!catPaw1 || !catPaw2) co_return;

    CatItem* a = catPaw1;
    CatItem* b = catPaw2;
    std::swap(a->cat.idX, b->cat.idX);
    std::swap(a->cat.idY, b->cat.idY);
    for (CatItem* x : {a, b})
        GetEngine()
            .Tweens()
            .LocalMove(x->GetElement(), Vec3(PlaceOf(*x), 0), 0.15f)
            .SetEase(Ease::OutCirc)
            .OnComplete([x] { ShakeCell(*x, 1.0f); });
    SKILL::RERANGE = false;
    Audiomanager::PlayEffectRerange();
    co_await Seconds(0.5f);
    a->CatNomarl();
    b->CatNomarl();
    catPaw1 = nullptr;
    catPaw2 = nullptr;
}

// The free item of a tutorial, paid a moment after the first tap that follows it.
Routine MapTouch::RewardItem() {
    TouchItemTutorials::CHECKTUTORIALS = false;
    co_await Seconds(1.5f);
    DisPlayReward.Invoke();
}

// The board's own copy of the reward routine; the tap handler uses the one above.
Routine CreatMap::RewardItem() {
    TouchItemTutorials::CHECKTUTORIALS = false;
    co_await Seconds(1.5f);
    DisPlayReward.Invoke();
}

}  // namespace wp
