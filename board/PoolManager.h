#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "board/CatPool.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/RingQueue.h"
#include "engine/Routine.h"

namespace wp {

class CatItem;
class Element;
class ScoreImage;

// Every board cell, pop effect, floating number and skill marker, created once
// when the pools start and handed out and taken back during play. Lives in the
// persistent root, so its pools last for the whole run.
class PoolManager : public Behaviour {
  public:
    static inline PoolManager* Instance = nullptr;
    static constexpr int kSkillMarkers = 5;

    std::vector<CatPool> pool;  // yellow, purple, blue, green, white
    CatItemTemplate catEmptyPrefabs;
    int numEmptyCreat = 100;
    Element* parentCatItem = nullptr;
    std::vector<CatMaterials> cats;
    FaceCat faceCat;
    SCOREIMAGE scoreImage;
    ElementTemplate CatButtonSkill;
    Element* ParentCatButtonSkill = nullptr;
    std::vector<Element*> lCatSkill;  // shown, oldest first
    RingQueue<Element*> CatSkill;
    RingQueue<CatItem*> CatsItem;
    RingQueue<ScoreImage*> scoreImagesQueue;
    std::map<std::string, RingQueue<Element*>, std::less<>> CatQueu;
    std::vector<int> catPercent;  // the colour bag of the next board

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PerCentCat();
    CatItem* GetCatItem(Vec2 pos, int IndexCat);
    void RemoveCatItem(CatItem& cat);
    void CatRerangeItem(CatItem& cat);
    // pos is in the root frame; catType gives the colour of a "CAT" burst.
    void GetEffect(Vec2 pos, std::string_view Name, Element* parent, const CatItem* catType);
    Routine RemoveEffect(std::string Name, Element* effect);
    void GetScoreImage(Element& pos, Element& PosMove, int Index, Element& parent);
    void RemoveScoreImg(ScoreImage& img);
    Element* GetCatSkill(Vec2 pos, Element& parent);
    void RemoveCatSkill();

    bool Filled() const { return filled_; }
    // Everything the pools made, handed out or not: what their books must add up to.
    const std::vector<CatItem*>& AllCells() const { return allCells_; }
    const std::vector<ScoreImage*>& AllScoreImages() const { return allScores_; }

  private:
    void FillPools();
    void TakeKind(CatItem& cell, int k);
    void ReclaimScreenPieces();
    Color MaterialFor(const CatItem* cat) const;

    bool filled_ = false;
    std::vector<CatItem*> allCells_;
    std::vector<ScoreImage*> allScores_;
};

}  // namespace wp
