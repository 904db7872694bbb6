/*
 * Lends out ready-made cells, effects, score images and skill markers and takes them back for
 * reuse. FillPools builds each kind once, switched off; the Get methods take a piece from the
 * front of its queue, place it and show it, and the Remove methods return it to the back. When a
 * queue is empty nothing new is made and the caller gets no piece. ReclaimScreenPieces gathers
 * what is still out before a screen goes. The colour mix of a new board is handled here too:
 * PerCentCat fills catPercent and GetCatItem uses it up.
 */
#include "board/PoolManager.h"

#include <algorithm>

#include "board/CatItem.h"
#include "board/GameState.h"
#include "board/ScoreImage.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "persistence/Data.h"
#include "persistence/ModePair.h"
#include "persistence/SaveLoad.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

// Visits the element's own components first and then its whole subtree, so effects nested at any
// depth are reached.
void ForEachParticle(Element& e, void (*f)(ParticleEffect&)) {
    for (auto& c : e.Components())
        if (auto* p = dynamic_cast<ParticleEffect*>(c.get())) f(*p);
    for (auto& child : e.Children()) ForEachParticle(*child, f);
}

void PlayParticles(Element& e) {
    ForEachParticle(e, [](ParticleEffect& p) { p.Play(); });
}

}  // namespace

void PoolManager::Awake() {
    if (Instance && Instance != this) {
        GetEngine().Destroy(GetElement());
        return;
    }
    Instance = this;
    // Survives screen changes; anything still out on a screen comes back before it goes.
    GetElement().SetParent(&GetEngine().PersistentRoot());
    GetEngine().screenUnloading.Add(this, [this] { ReclaimScreenPieces(); });
}

void PoolManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The Instance test keeps a duplicate that is waiting to be destroyed from building a second set
// of pieces.
void PoolManager::Start() {
    if (Instance == this && !filled_) FillPools();
}

void PoolManager::FillPools() {
    filled_ = true;
    // Each queue holds its whole pool from the start, so taking pieces back never grows one.
    CatsItem.reserve(static_cast<std::size_t>(numEmptyCreat));
    if (catEmptyPrefabs && parentCatItem) {
        for (int i = 0; i < numEmptyCreat; ++i) {
            CatItem& cell = catEmptyPrefabs(*parentCatItem);
            cell.GetElement().SetActive(false);
            CatsItem.push_back(&cell);
            // Lists the cell whether it is resting or lent; the queue alone would lose track of
            // lent cells, which ReclaimScreenPieces has to find.
            allCells_.push_back(&cell);
        }
    }
    for (auto& m : cats) {
        RingQueue<Element*> queue;
        queue.reserve(static_cast<std::size_t>(m.NumEffect));
        if (m.catEffect && m.PosParet) {
            for (int i = 0; i < m.NumEffect; ++i) {
                Element& fx = m.catEffect(*m.PosParet);
                fx.SetActive(false);
                queue.push_back(&fx);
            }
        }
        // Stored even when no piece could be built, so GetEffect finds an empty queue and skips
        // the effect.
        CatQueu[m.NameEffectCat] = std::move(queue);
    }
    scoreImagesQueue.reserve(static_cast<std::size_t>(scoreImage.IndexScore));
    if (scoreImage.imgScore && scoreImage.parentScore) {
        for (int i = 0; i < scoreImage.IndexScore; ++i) {
            ScoreImage& img = scoreImage.imgScore(*scoreImage.parentScore);
            img.GetElement().SetActive(false);
            scoreImagesQueue.push_back(&img);
            allScores_.push_back(&img);
        }
    }
    // Markers only move between these two queues, so each gets room for all of them.
    CatSkill.reserve(kSkillMarkers);
    lCatSkill.reserve(kSkillMarkers);
    if (CatButtonSkill && ParentCatButtonSkill) {
        for (int i = 0; i < kSkillMarkers; ++i) {
            Element& marker = CatButtonSkill(*ParentCatButtonSkill);
            marker.SetActive(false);
            CatSkill.push_back(&marker);
        }
    }
}

// Fills a bag of 100 indices into pool, from which GetCatItem draws without putting back. Run it
// before dealing a new board; what is left from the previous one is dropped first.
void PoolManager::PerCentCat() {
    catPercent = {};
    std::vector<int> others;
    for (int i = 0; i < static_cast<int>(pool.size()); ++i) others.push_back(i);
    if (others.empty()) return;
    int pick = Random::Range(0, static_cast<int>(others.size()));
    int dominant = others[pick];
    others.erase(others.begin() + pick);
    auto other = [&] {
        // With a single kind in the pool no other is left, so the dominant one is returned instead
        // of indexing an empty list.
        return others.empty() ? dominant : others[Random::Range(0, static_cast<int>(others.size()))];
    };

    int level = PreferenceStore::GetInt(ModePairs::LEVEL.Current());
    // With a base of 35, level 4 gives 27 and keeps a dominant colour, while level 5 gives 25 and
    // falls under the limit.
    int p = CatPercent::percent - 2 * level;
    catPercent.reserve(100);
    if (p < 26) {
        // From level 5 on the dominant colour sits the board out.
        for (int i = 0; i < 100; ++i) catPercent.push_back(other());
        return;
    }
    // Indices 0 to p inclusive go to the dominant colour: at level 0, p is 35, which makes 36
    // entries for it and 64 drawn from the others.
    for (int i = 0; i < 100; ++i) catPercent.push_back(p < i ? other() : dominant);
}

// k indexes pool directly, so callers must pass a value from 0 to below its size.
void PoolManager::TakeKind(CatItem& cell, int k) {
    cell.TakeKind(pool[k].type);
    cell.CatSmile();
}

CatItem* PoolManager::GetCatItem(Vec2 pos, int IndexCat) {
    // An empty queue has no front to take, and the branches below index pool, so both are checked
    // before a cell leaves the queue.
    if (CatsItem.empty() || pool.empty()) {
        Log::Error("The cell pool is empty");
        return nullptr;
    }
    CatItem* cell = CatsItem.front();
    CatsItem.pop_front();

    std::string_view path = ModePairs::PATH.Current();
    if (Data::Instance) SaveLoad::LoadData(*Data::Instance, path);

    if (PreferenceStore::GetInt(StringData::CONTINUE) == 1) {
        // A continued game takes the kind saved at IndexCat. An index outside the saved list
        // becomes -1, which fails the range test below just as a bad saved value does, and the
        // cell is dealt empty.
        int k =
            (Data::Instance && IndexCat >= 0 && IndexCat < static_cast<int>(Data::Instance->CatType.size()))
                ? Data::Instance->CatType[IndexCat]
                : -1;
        if (k >= 0 && k <= 4 && k < static_cast<int>(pool.size())) {
            TakeKind(*cell, k);
        } else {
            if (auto* img = cell->GetElement().GetImage()) img->color.a = 0;
            cell->TakeKind(pool[0].type);
            // Comes after TakeKind so that the cell ends up empty even though it was just given
            // the first kind.
            cell->Vacate();
        }
    } else {
        // Stays 0, the first kind, when the bag is empty.
        int k = 0;
        if (!catPercent.empty()) {
            int j = Random::Range(0, static_cast<int>(catPercent.size()));
            k = catPercent[j];
            // Removes the first entry equal to k, not necessarily entry j; equal entries are
            // interchangeable, so the remaining mix is the same. This is what holds the colours to
            // the shares set by PerCentCat.
            catPercent.erase(std::find(catPercent.begin(), catPercent.end(), k));
        }
        TakeKind(*cell, k);
    }
    cell->GetElement().SetLocalPosition(Vec3(pos, 0));
    // Drops the place the cell had on its last board; the caller gives it a new one.
    cell->cat.idX = 0;
    cell->cat.idY = 0;
    cell->checkCat = false;
    cell->GetElement().SetActive(true);
    return cell;
}

void PoolManager::RemoveCatItem(CatItem& cat) {
    // A cell resting in the pool must not keep moving from its last board.
    GetEngine().Tweens().Kill(cat.GetElement());
    cat.GetElement().SetParent(parentCatItem);
    cat.GetElement().SetActive(false);
    // Undoes the zero alpha GetCatItem gives an empty cell, so it is not carried into the next
    // use.
    if (auto* img = cat.GetElement().GetImage()) img->color = Color::White();
    cat.checkCat = false;
    // A cell queued twice would be lent twice, and two places on the board would share one
    // element.
    if (std::find(CatsItem.begin(), CatsItem.end(), &cat) == CatsItem.end()) CatsItem.push_back(&cat);
}

// Draws evenly from all kinds and ignores catPercent, so the dominant share of the deal does not
// apply to a rearranged cat.
void PoolManager::CatRerangeItem(CatItem& cat) {
    if (pool.empty()) return;
    TakeKind(cat, Random::Range(0, static_cast<int>(pool.size())));
}

Color PoolManager::MaterialFor(const CatItem* cat) const {
    // A null cat is treated as yellow, and so is any type without a case of its own.
    switch (cat ? cat->cat.typeCat : CatType::CATYELLOW) {
        case CatType::CATBLUE:
            return faceCat.CATBLUE;
        case CatType::CATGREEN:
            return faceCat.CATGREEN;
        case CatType::CATPURPLE:
            return faceCat.CATPURPLE;
        case CatType::CATWHITE:
            return faceCat.CATWHITE;
        default:
            return faceCat.CATYELLOW;
    }
}

void PoolManager::GetEffect(Vec2 pos, std::string_view Name, Element* parent, const CatItem* catType) {
    auto it = CatQueu.find(Name);
    if (it == CatQueu.end() || it->second.empty()) return;
    Element* effect = it->second.front();
    it->second.pop_front();
    if (Name == StringData::CAT) {
        // Every piece of a pop (sparks, chunks, ring) takes the colour of its cat.
        const Color tint = MaterialFor(catType);
        for (auto& child : effect->Children())
            if (auto* p = child->GetComponent<ParticleEffect>()) p->material = tint;
    }
    effect->SetParent(parent);
    effect->SetPosition(Vec3(pos, -3));
    effect->SetActive(true);
    PlayParticles(*effect);
    // The name is copied into a string because the routine goes on after this call returns, when
    // the caller's view may no longer be valid.
    StartRoutine(RemoveEffect(std::string(Name), effect));
}

Routine PoolManager::RemoveEffect(std::string Name, Element* effect) {
    // Back in the queue at once; it finishes its burst where it is, then hides.
    for (auto& m : cats) {
        if (m.NameEffectCat != Name) continue;
        // Goes to the back of the queue, so the pieces already waiting there are used before this
        // one.
        CatQueu[Name].push_back(effect);
        effect->SetParent(m.PosParet, true);
    }
    co_await Seconds(1.5f);
    effect->SetActive(false);
}

void PoolManager::GetScoreImage(Element& pos, Element& PosMove, int Index, Element& parent) {
    if (scoreImagesQueue.empty()) return;
    ScoreImage* img = scoreImagesQueue.front();
    scoreImagesQueue.pop_front();
    Element& e = img->GetElement();
    e.SetParent(&parent);
    e.SetPosition(Vec3(pos.Position().XY(), -3));
    img->ScoreInIt(Index);
    e.localScale = {0, 0, 0};
    e.SetActive(true);
    // With reduced motion the places were faded to 0 on the last use, so they are made opaque
    // again.
    for (Element* place : img->imgScore)
        if (place && place->GetImage()) place->GetImage()->color.a = 1;
    // Its position is read only when the first tween ends, a second later, so PosMove must live
    // until then.
    Element* target = &PosMove;
    // The image takes about two seconds in all: one growing from 0 to 1.5, then one flying to the
    // target while it shrinks to 0.
    GetEngine().Tweens().Scale(e, 1.5f, 1.0f).SetEase(Ease::OutQuad).OnComplete([this, img, target] {
        auto& tw = img->GetEngine().Tweens();
        Element& el = img->GetElement();
        if (img->GetEngine().ReducedMotion()) {
            // It stays where the group was and fades, in the time a flight takes.
            for (Element* place : img->imgScore)
                if (place) tw.Fade(*place, 0.0f, 1.0f).SetEase(Ease::OutQuad);
            // One delay on the image itself brings it back once; hooking the fades would do so for
            // each place.
            tw.Delay(el, 1.0f).OnComplete([this, img] { RemoveScoreImg(*img); });
            return;
        }
        tw.Move(el, Vec3(target->Position().XY(), el.Position().z), 1.0f)
            .SetEase(Ease::OutCirc)
            .OnComplete([this, img] { RemoveScoreImg(*img); });
        tw.Scale(el, 0.0f, 1.0f).SetEase(Ease::OutQuad);
    });
}

void PoolManager::RemoveScoreImg(ScoreImage& img) {
    img.GetElement().SetActive(false);
    img.GetElement().SetParent(scoreImage.parentScore);
    if (std::find(scoreImagesQueue.begin(), scoreImagesQueue.end(), &img) == scoreImagesQueue.end())
        scoreImagesQueue.push_back(&img);
}

Element* PoolManager::GetCatSkill(Vec2 pos, Element& parent) {
    if (CatSkill.empty()) return nullptr;
    Element* marker = CatSkill.front();
    CatSkill.pop_front();
    marker->SetParent(&parent);
    marker->SetPosition(Vec3(pos, -2));
    marker->SetActive(true);
    PlayParticles(*marker);
    // Appended in the order lent, so the front is the oldest marker out.
    lCatSkill.push_back(marker);
    return marker;
}

// Takes back a single marker, the one lent longest ago. MapTouch calls this once for each tap it
// accepts.
void PoolManager::RemoveCatSkill() {
    if (lCatSkill.empty()) return;
    Element* marker = lCatSkill.front();
    marker->SetParent(ParentCatButtonSkill);
    marker->SetActive(false);
    CatSkill.push_back(marker);
    lCatSkill.erase(lCatSkill.begin());
}

void PoolManager::ReclaimScreenPieces() {
    // A piece below the persistent root is taken to be at home; one outside it still hangs on the
    // screen that is about to go.
    Element& keep = GetEngine().PersistentRoot();
    for (CatItem* cell : allCells_)
        if (!cell->GetElement().IsChildOf(&keep)) RemoveCatItem(*cell);
    for (auto& m : cats) {
        // Effects have no list of all pieces, but RemoveEffect queues each one before its burst is
        // over, so walking the queue finds those too.
        for (Element* fx : CatQueu[m.NameEffectCat]) {
            if (fx->IsChildOf(&keep)) continue;
            fx->SetParent(m.PosParet, true);
            fx->SetActive(false);
        }
    }
    for (ScoreImage* img : allScores_) {
        if (img->GetElement().IsChildOf(&keep)) continue;
        // Stopped first; a flight left running would go on moving a resting image and then return
        // it a second time.
        GetEngine().Tweens().Kill(img->GetElement());
        RemoveScoreImg(*img);
    }
    while (!lCatSkill.empty()) RemoveCatSkill();
}

}  // namespace wp
