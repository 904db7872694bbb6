#include <string>

#include "ads/APIHelper.h"
#include "audio/Audiomanager.h"
#include "board/BoardScreen.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/PlayerStats.h"
#include "board/PoolManager.h"
#include "board/Rounding.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "persistence/ModePair.h"
#include "persistence/SaveLoadControll.h"
#include "persistence/StringData.h"

namespace wp {

// What tells the three ways of playing out a board apart; the clearing is shared.
struct CreatMap::EndSequence {
    float leadIn;  // seconds before the first cat goes
    void (*sound)();
    bool nextLevel;  // the level index rises and the next board is built; else the lose panel opens
    bool won;        // a revive moves on from a lost level
};

namespace {

void ResetSavedBoard() {
    SaveLoadControll* saves = SaveLoadControll::Instance;
    // A finished daily board stays as it ended: the next attempt is dealt from its date.
    if (!saves || DailyPlay::inPlay) return;
    if (PreferenceStore::GetInt(StringData::MODE) != 0)
        saves->ResetDataTime();
    else
        saves->ResetDataScore();
}

}  // namespace

bool CreatMap::CheckEndGame() const {
    for (const CatItem* x : catItems) {
        if (!x || x->IsEmpty()) continue;
        for (const CatItem* y : catItems) {
            if (!y || y->cat.typeCat != x->cat.typeCat) continue;
            const int dx = y->cat.idX - x->cat.idX, dy = y->cat.idY - x->cat.idY;
            if ((dy == 0 && (dx == 1 || dx == -1)) || (dx == 0 && (dy == 1 || dy == -1))) return false;
        }
    }
    return true;
}

// Every column pass ends here, so it must act once per board. The flags alone
// do not say so (the win sequence clears GAMEWIN as it starts); ReTime does:
// it goes false the moment an outcome is decided and true only with the next build.
void CreatMap::CheckGameWinOrLose() {
    if (!CheckEndGame()) return;
    if (GAMEINFO::GAMELOSE || GAMEINFO::GAMEWIN || !ReTime) return;
    const int level = PreferenceStore::GetInt(ModePairs::LEVEL.Current());
    if (level != 0 && APIHelper::Instance)
        APIHelper::Instance->ShowInterstitial([] { LogEvent("FULL_BANNER"); });
    // Every move banks its points when it is taken, so the store has them all.
    const int score = PreferenceStore::GetInt(ModePairs::SCORE.Current());
    SettleOutcome();
    if (DailyPlay::inPlay) {
        // One board and its score: no next level and no revive, which would deal a board of its own.
        DailyPlay::Finish(score);
        GAMEINFO::GAMELOSE = true;
        CheckActionGameLose();
        return;
    }
    if (score >= SCORE::Target(level)) {
        if (uIGame) uIGame->ActionGameWin();
        GAMEINFO::GAMEWIN = true;
    } else {
        if (uIGame) uIGame->GameLose();
        GAMEINFO::GAMELOSE = true;
    }
}

// The board's outcome is decided: the clock stops until the next build, and
// with it stops every later end-of-board check on this board.
void CreatMap::SettleOutcome() {
    ReTime = false;
}

void CreatMap::CheckActionGameWin() {
    StartRoutine(ActionGameWin());
}

void CreatMap::CheckActionGameLose() {
    StartRoutine(ActionGameLose());
}

void CreatMap::RemoveAndCreatCat() {
    StartRoutine(ActionRemoveAndCreatCat());
}

Routine CreatMap::ActionGameWin() {
    static constexpr EndSequence kWin{1.0f, &Audiomanager::PlaySoundGameWin, true, true};
    GAMEINFO::GAMEWIN = false;
    return PlayOutBoard(&kWin);
}

Routine CreatMap::ActionGameLose() {
    static constexpr EndSequence kLose{0.0f, &Audiomanager::PlaySoundGameLose, false, false};
    return PlayOutBoard(&kLose);
}

// Out of time: the board holds a moment under the screen's TIME'S UP! before it clears.
Routine CreatMap::ActionTimeUp() {
    static constexpr EndSequence kTimeUp{1.2f, &Audiomanager::PlaySoundGameLose, false, false};
    return PlayOutBoard(&kTimeUp);
}

Routine CreatMap::ActionRemoveAndCreatCat() {
    static constexpr EndSequence kRevive{0.0f, nullptr, true, false};  // a revive moves on quietly
    return PlayOutBoard(&kRevive);
}

// The level ends in the file and the store in one frame. A board that moves
// on ends before its cats go: its reward or revive is paid already, so a player
// who leaves or loses the game meanwhile comes back to the next board, not to
// this one's offer. A lost board ends after them: until then it comes back as it ended.
void CreatMap::EndLevel(const EndSequence& sequence) {
    ResetSavedBoard();
    PlayerStats::LevelEnded(sequence.won);
    if (!sequence.nextLevel) return;
    const int level = PreferenceStore::AddInt(StringData::CURRENT, 1);
    LogEvent("LEVEL " + std::to_string(level));
}

Routine CreatMap::PlayOutBoard(const EndSequence* sequence) {
    playingOut_ = true;
    if (sequence->nextLevel) EndLevel(*sequence);
    if (sequence->leadIn > 0) co_await Seconds(sequence->leadIn);
    // The cats left go one by one, smiling, for no points.
    for (int r = 0; r < catItems.Rows(); ++r) {
        for (int c = 0; c < catItems.Cols(); ++c) {
            CatItem* cell = catItems(r, c);
            if (!cell || cell->IsEmpty()) continue;
            co_await PopCat(cell, 0);
            co_await Seconds(0.001f);
        }
    }
    if (sequence->sound) sequence->sound();
    co_await Seconds(0.35f);
    if (sequence->nextLevel) {
        RemoveCatitem([this] {
            if (SetUpUI.Count() > 0) SetUpUI.Invoke();
            ActionCreatCat();
        });
    } else {
        EndLevel(*sequence);
        RemoveCatitem([this] {
            if (uIGame) uIGame->OnOpenGameLosepanel();
        });
    }
}

// The time-mode clock. It stands still behind the pause panel.
void CreatMap::Update() {
    if (!ModePair::TimeMode() || !ReTime || TimeGame < -1) return;
    if (GAMEINFO::GAMEPAUSE) return;
    TimeGame -= GetEngine().DeltaTime();
    if (uIGame) uIGame->LoadImgBarTime(static_cast<float>(RoundHalfEven(TimeGame)) / TIMEGAME::TimeSecon);
    GetEngine().WakeForCountdown(TimeGame);
    if (TimeGame > 0) return;
    if (!GAMEINFO::GAMEWIN && !GAMEINFO::GAMELOSE) {
        GAMEINFO::GAMELOSE = true;
        SettleOutcome();
        StartRoutine(ActionTimeUp());
    }
    TimeGame = -2;
}

}  // namespace wp
