// Leaving for the home screen and coming back with Continue, at the moments a
// player may choose: the board that comes back and the counters must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "board/GameState.h"
#include "persistence/ModePair.h"
#include "tests/board/BoardTestUtil.h"
#include "tests/board/ItemTestUtil.h"

namespace wp {
namespace {

int Count(const std::string& board, char ch) {
    return static_cast<int>(std::count(board.begin(), board.end(), ch));
}

// A group of 8 (a column of 7 and one beside it), left at several moments of
// its removal; the pause panel takes 0.3 s more.
TEST(Continue, AGroupLeftMidMoveIsGoneAndCountedOnce) {
    for (float pausedAfter : {0.05f, 0.5f}) {
        std::string text = Paint(NoMoveBoard(), ColumnCells(4, 3, 9), 'Y');
        text = Paint(text, {{9, 5}}, 'Y');
        ReadyBoard b(KeepsAMove(text));
        PreferenceStore::SetInt(StringData::SCOREUSE, 200);
        b.h.Tap(9, 4);
        b.h.RunFor(pausedAfter);
        b.h.LeaveAndContinue();
        const std::string back = b.h.BoardText();
        EXPECT_EQ(Count(back, 'Y'), 0) << "paused after " << pausedAfter << " s:\n" << back;
        EXPECT_EQ(Count(back, '.'), 8) << back;
        EXPECT_EQ(RunningScore(), 200 + 8 * SCORE::PerCat(8)) << "paused after " << pausedAfter << " s";
        EXPECT_GE(PreferenceStore::GetInt(StringData::HIGHSCORE), RunningScore());
    }
}

// The board a game screen deals first, played to rest without leaving.
std::string FirstBoard() {
    GameHarness h;
    h.WaitForBoard();
    return h.BoardText();
}

TEST(Continue, BeforeTheFirstMoveBringsBackTheBoardShown) {
    const std::string shown = FirstBoard();
    for (float pausedAfter : {0.0f, 1.2f, 3.0f}) {  // before the drop-in, during it, at rest
        GameHarness h;
        h.RunFor(pausedAfter);
        h.LeaveAndContinue();
        EXPECT_EQ(h.BoardText(), shown) << "paused after " << pausedAfter << " s";
    }
}

// Rearranges a board of no moves (plus one pair) and waits `seconds`.
void Rearrange(GameHarness& h, float seconds) {
    PreferenceStore::SetInt(StringData::RERANGEITEM, 2);
    h.Click("OnClickButtonSkillRerange");
    h.Tap(0, 0);
    h.RunFor(seconds);
}

TEST(Continue, ARearrangedBoardComesBackRearranged) {
    std::string rearranged;
    {
        ReadyBoard b(KeepsAMove(NoMoveBoard()));
        Rearrange(b.h, 3.0f);
        rearranged = b.h.BoardText();
    }
    for (float pausedAfter : {0.1f, 1.0f, 3.0f}) {  // cats on their way out, on their way home, all home
        ReadyBoard b(KeepsAMove(NoMoveBoard()));
        Rearrange(b.h, pausedAfter);
        b.h.LeaveAndContinue();
        EXPECT_EQ(PreferenceStore::GetInt(StringData::RERANGEITEM), 1);
        EXPECT_EQ(b.h.BoardText(), rearranged) << "paused after " << pausedAfter << " s";
    }
}

// The whole flow many times over: a move, an item or the shuffle, left for
// the home screen at a random moment and resumed with Continue, in both modes.
// Each time the board and the counters that come back must be those the move
// reaches when it plays out undisturbed: its points counted iff its cats are gone.
struct Trial {
    int mode;
    const char* what;
    const char* button;  // the item's button, or none for a group
    std::string_view stock;
    std::string board;
    std::pair<int, int> tap;
    float pausedAfter;
};

struct Outcome {
    std::string board;
    int score, best, stock;
};

GameHarness::Options InMode(int mode) {
    GameHarness::Options o;
    o.seed = 1500 + static_cast<std::uint64_t>(mode);
    o.load = false;
    return o;
}

// Plays the trial; leaves at its moment when `leave`, else lets it play out.
Outcome Play(const Trial& t, bool leave) {
    GameHarness h(InMode(t.mode));
    PreferenceStore::SetInt(StringData::MODE, t.mode);
    for (std::string_view key :
         {StringData::PAWITEM, StringData::BOMBITEM, StringData::RAINBOWITEM, StringData::RERANGEITEM})
        PreferenceStore::SetInt(key, 2);
    PreferenceStore::SetInt(ModePairs::SCORE.Current(), 1000);
    PreferenceStore::SetInt(ModePairs::HIGHSCORE.Current(), 1000);
    h.LoadScreen(1);
    h.WaitForBoard();
    h.RunFor(3.0f);
    h.SetBoard(t.board);
    if (t.button) h.Click(t.button);
    h.Tap(t.tap.first, t.tap.second);
    if (leave) {
        h.RunFor(t.pausedAfter);
        h.LeaveAndContinue();
    } else {
        h.RunFor(6.0f);
    }
    return {h.BoardText(), PreferenceStore::GetInt(ModePairs::SCORE.Current()),
            PreferenceStore::GetInt(ModePairs::HIGHSCORE.Current()),
            t.stock.empty() ? 0 : PreferenceStore::GetInt(t.stock)};
}

std::vector<Trial> Trials(int count) {
    struct Kind {
        const char* what;
        const char* button;
        std::string_view stock;
    };
    const Kind kinds[] = {{"group", nullptr, {}},
                          {"paw", "OnClickButtonSkilPaw", StringData::PAWITEM},
                          {"bomb", "OnClickButtonSkillBomb", StringData::BOMBITEM},
                          {"rainbow", "OnClickButtonSkillRainBow", StringData::RAINBOWITEM},
                          {"shuffle", "OnClickButtonSkillRerange", StringData::RERANGEITEM}};
    std::mt19937 rng(15);
    std::vector<Trial> out;
    for (int i = 0; i < count; ++i) {
        const Kind& k = kinds[rng() % 5];
        // Three colours only, so groups abound and no board runs out under the move.
        std::string board;
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) board += "YPB"[rng() % 3];
            board += '\n';
        }
        std::pair<int, int> tap;
        do {
            tap = {static_cast<int>(rng() % 10), static_cast<int>(rng() % 9)};
        } while (board[tap.first * 11 + tap.second] != board[tap.first * 11 + tap.second + 1]);
        const float moment = static_cast<float>(rng() % 1000) / 1000.0f * 2.0f;
        out.push_back({i % 2, k.what, k.button, k.stock, board, tap, moment});
    }
    return out;
}

TEST(Continue, TwentyRandomLeavesDuringMovesItemsAndTheShuffleAgreeInBothModes) {
    int agreeing = 0, gone = 0, counted = 0;
    for (const Trial& t : Trials(20)) {
        const Outcome played = Play(t, false);
        const Outcome back = Play(t, true);
        const int cats = Count(t.board, 'Y') + Count(t.board, 'P') + Count(t.board, 'B');
        const int left = 100 - Count(back.board, '.');
        std::printf("  %-4s %-7s tap %d %d, left %.2f s into it: %3d cats gone, %5d points; %s\n",
                    t.mode ? "time" : "score", t.what, t.tap.first, t.tap.second, t.pausedAfter + 0.3f,
                    cats - left, back.score - 1000,
                    back.board == played.board && back.score == played.score ? "agrees" : "DISAGREES");
        EXPECT_EQ(back.board, played.board) << t.what << " left after " << t.pausedAfter;
        EXPECT_EQ(back.score, played.score) << t.what << " left after " << t.pausedAfter;
        EXPECT_GE(back.best, back.score);
        EXPECT_EQ(back.stock, played.stock) << "an item is spent once, whenever the player leaves";
        if (back.board == played.board && back.score == played.score) ++agreeing;
        gone += cats - left;
        counted += back.score - 1000;
    }
    std::printf("  %d of 20 leaves agree; %d cats gone and %d points counted in all\n", agreeing, gone,
                counted);
}

}  // namespace
}  // namespace wp
