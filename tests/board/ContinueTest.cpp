// Leaving for the home screen and coming back with Continue, at the moments a
// player may choose: the board that comes back and the counters must agree.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/GameState.h"
#include "tests/board/BoardTestUtil.h"
#include "tests/gameui/items_util.h"

namespace wp {
namespace {

// Pause, main menu, Continue: the way a player does it, then the restored
// board's drop-in and settling.
void LeaveAndContinue(GameHarness& h) {
    h.Click("OnClickPauseGame");
    h.RunFor(0.3f);  // the pause panel slides in
    h.Click("OnClickButtonMainMenu");
    h.Frame();
    ASSERT_EQ(h.engine().CurrentScreen(), 0);
    h.Click("OnClickContinueButton");
    h.Frame();
    ASSERT_EQ(h.engine().CurrentScreen(), 1);
    h.WaitForBoard();
    h.RunFor(1.5f);
}

int Count(const std::string& board, char ch) {
    return static_cast<int>(std::count(board.begin(), board.end(), ch));
}

// A group of 8 (a column of 7 and one beside it), left at several moments of its removal.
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
        LeaveAndContinue(b.h);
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
        LeaveAndContinue(h);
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
        LeaveAndContinue(b.h);
        EXPECT_EQ(PreferenceStore::GetInt(StringData::RERANGEITEM), 1);
        EXPECT_EQ(b.h.BoardText(), rearranged) << "paused after " << pausedAfter << " s";
    }
}

}  // namespace
}  // namespace wp
