#pragma once

#include <string_view>
#include <vector>

#include "board/CatItem.h"
#include "board/CatList.h"
#include "board/DistanceCat.h"
#include "engine/Behaviour.h"
#include "engine/Callback.h"
#include "engine/Hook.h"
#include "engine/Math.h"
#include "engine/RingQueue.h"
#include "engine/Routine.h"

namespace wp {

class Element;
class Talk;
class BoardScreen;

// A Row x Col array indexed [r, c].
template <typename T>
class Grid {
  public:
    void Reset(int rows, int cols) {
        rows_ = rows;
        cols_ = cols;
        cells_.assign(static_cast<std::size_t>(rows * cols), T{});
    }
    T& operator()(int r, int c) { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
    const T& operator()(int r, int c) const { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
    bool Contains(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    bool Empty() const { return cells_.empty(); }
    // Row-major: [0, 0], [0, 1], ... [1, 0], ...
    auto begin() { return cells_.begin(); }
    auto end() { return cells_.end(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

  private:
    int rows_ = 0, cols_ = 0;
    std::vector<T> cells_;
};

// The board controller: owns the grid and plays every move on it. Cells keep
// their slot for the life of a board; only their logical (idX, idY) change.
class CreatMap : public Behaviour {
  public:
    static inline CreatMap* Instance = nullptr;

    Hook<> DisPlayReward;
    int Row = 10;
    int Col = 10;
    Element* Map = nullptr;
    std::vector<CatItem*> catItemsPrefabs;
    const Sprite* EmptyCat = nullptr;
    Element* posParentScore = nullptr;
    Grid<CatItem*> catItems;
    Grid<Vec2> CatPos;
    RingQueue<CatItem*> catEn;
    std::vector<CatItem*> LCat;
    BoardScreen* uIGame = nullptr;
    Talk* talk = nullptr;
    CatItem* catPaw1 = nullptr;
    CatItem* catPaw2 = nullptr;
    float TimeGame = 0;
    Hook<> SetUpUI;
    bool ReTime = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Board model
    void ResetData();
    CatItem* getCat(int idX, int idY) const;

    // Building a board
    void ActionCreatCat();
    Routine CreatCat();
    // Takes the cells of a new board from the pool, places them above the board and saves it.
    bool Deal();
    Routine Fill();
    void RemoveCatitem(Callback<void()> callBack);

    // A move
    void DrawCat(CatItem* cat);
    Routine ActionCatEmpty(CatList catItems);
    // One cat of a move goes: it smiles and squashes, a tenth of a second later
    // it bursts in its colour and leaves its cell empty, and its points step the
    // counters. A cat cleared for no points (the end of a board) goes quietly.
    Routine PopCat(CatItem* x, int points);
    void CheckTalk(int indexCheck);

    // Settling
    void CheckCatItemEmpty();
    // The logical part of the settle step: moves the cells, hands over each fall
    // batch as it is found, and gives the number of batches.
    int GravityPass(const Callback<void(const CatList&)>& onBatch);
    Routine ActionCatDown(CatList cats);
    Routine ActionCheckRowCat();
    void CheckRowCat();

    // End of a board
    bool CheckEndGame() const;
    void CheckGameWinOrLose();
    void CheckActionGameWin();
    void CheckActionGameLose();
    void RemoveAndCreatCat();
    Routine ActionGameWin();
    Routine ActionGameLose();
    Routine ActionTimeUp();
    Routine ActionRemoveAndCreatCat();

    // Saving. A cell marked checkCat is on its way out in the move being
    // played and is saved as already gone.
    void SaveMap();
    // A move is taken: the board is saved with its marked cells gone and its
    // points banked, so leaving at any moment finds the two agreeing.
    void TakeMove(int points);
    // One removed cat's points start counting up on the score label.
    void CountCat(int points);
    static int WirteMap(std::string_view type);

    // Items (their routines live with the game screen's code)
    void ActionUseBomb(CatItem* cat);
    void ActionUsePawSkill(CatItem* cat);
    void ActionUseCatRainBow(CatItem* cat);
    void ActionSkillRerange();
    Routine UseItemBomb(CatItem* cat);
    Routine UseItemPaw(CatItem* cat);
    Routine UseItemCatRainBow(CatItem* cat);
    Routine UseSkillRerange();
    // The two-cat swap: reachable from code only, no input leads to it.
    void UseItemSwapCat(CatItem* cat);
    Routine ActionUseItemSwapCat(CatItem* cat);
    Routine RewardItem();
    // A move's points float from this cell to where the screen shows the score.
    void FlyItemScore(CatItem& from, int amount);

    // The board-plane place of a cell's current logical position.
    Vec2 PlaceOf(const CatItem& cell) const;
    // How far a landing cat is punched upwards, in board-plane units: a small
    // bump, an eighth of a cell, reads as a landing at any board size.
    float PunchHeight() const { return layout_.DirY * kPunchShare; }

  private:
    struct EndSequence;
    Routine PlayOutBoard(const EndSequence* sequence);
    void EndLevel(const EndSequence& sequence);
    void SettleOutcome();
    static constexpr float kPunchShare = 0.125f;
    void Land(CatItem* x, float punchSeconds);
    DistanceCat layout_;
    bool playingOut_ = false;   // from the start of a play-out until the next board is dealt
    int bankedLeft_ = 0;        // banked points of the move being played that no counter shows yet
    CatList columnScratch_[2];  // the column pass's two columns
};

}  // namespace wp
