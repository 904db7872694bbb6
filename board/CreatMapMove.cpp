#include "audio/Audiomanager.h"
#include "board/BoardPace.h"
#include "board/BoardScreen.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/PlayerStats.h"
#include "board/PoolManager.h"
#include "board/Talk.h"
#include "engine/Element.h"
#include "persistence/StringData.h"

namespace wp {

void CreatMap::DrawCat(CatItem* cat) {
    // Emptied in place: the search runs every tap and keeps its storage.
    catEn.clear();
    LCat.clear();
    if (!cat) return;
    const CatType::Type t = cat->cat.typeCat;
    cat->checkCat = true;
    catEn.push_back(cat);
    // Breadth first, neighbours left, right, up, down.
    static constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    while (!catEn.empty()) {
        CatItem* x = catEn.front();
        catEn.pop_front();
        LCat.push_back(x);
        for (const auto& step : kSteps) {
            CatItem* n = getCat(x->cat.idX + step[0], x->cat.idY + step[1]);
            if (n && n->cat.typeCat == t && !n->checkCat) {
                n->checkCat = true;
                catEn.push_back(n);
            }
        }
    }
    StartRoutine(ActionCatEmpty(CatList(LCat)));
}

Routine CreatMap::ActionCatEmpty(CatList catItems) {
    const int n = static_cast<int>(catItems.size());
    if (n <= 1) {
        for (CatItem* x : catItems) {
            x->checkCat = false;
            x->Wiggle();
        }
        Audiomanager::PlayNoMatch();
        CheckCatItemEmpty();
        co_return;
    }
    const int s = SCORE::PerCat(n);
    const int groupScore = n * s;
    TakeMove(groupScore);  // the group's cells are still marked
    PlayerStats::GroupPopped(n);
    CheckTalk(n);
    for (CatItem* x : catItems) co_await PopCat(x, s);
    FlyItemScore(*catItems[static_cast<std::size_t>((n - 1) / 2)], groupScore);
    co_await NextFrame();
    CheckCatItemEmpty();
}

Routine CreatMap::PopCat(CatItem* x, int points) {
    x->CatSmile();
    if (points > 0) x->Squash();
    co_await Seconds(BoardPace::Of(0.1f));
    // The burst takes the colour of the cat it replaces, so it is asked for
    // while the cell still has that colour.
    if (PoolManager::Instance)
        PoolManager::Instance->GetEffect(x->GetElement().Position().XY(), StringData::CAT, Map, x);
    x->BecomeEmpty();
    if (points <= 0) co_return;
    CountCat(points);
    Audiomanager::PlayCatItemDes();
}

void CreatMap::FlyItemScore(CatItem& from, int amount) {
    if (PoolManager::Instance && uIGame && uIGame->PosMove() && posParentScore)
        PoolManager::Instance->GetScoreImage(from.GetElement(), *uIGame->PosMove(), amount, *posParentScore);
}

void CreatMap::CheckTalk(int indexCheck) {
    enum class Voice { None, Talk, BigMeow };
    struct Praise {
        int from, to;  // group sizes, both included
        Voice voice;
        Element* (Talk::*banner)() const;
    };
    // Nine sits between the big-meow sizes, so it is praised like them.
    static constexpr Praise kPraise[] = {
        {4, 4, Voice::Talk, &Talk::COOL},
        {5, 6, Voice::Talk, &Talk::EXCELLENT},
        {7, 1 << 30, Voice::BigMeow, &Talk::GOOD},
    };
    for (const Praise& p : kPraise) {
        if (indexCheck < p.from || indexCheck > p.to) continue;
        if (p.voice == Voice::Talk) Audiomanager::PlaySoundTalk();
        if (p.voice == Voice::BigMeow) Audiomanager::PlayClipBigCatMoew();
        if (talk) talk->ActionTalk((talk->*p.banner)());
        return;
    }
}

}  // namespace wp
