#include <gtest/gtest.h>

#include "board/Rounding.h"
#include "persistence/ModePair.h"
#include "persistence/SaveLoad.h"
#include "tests/gameui/end_world.h"

namespace wp::test {
namespace {

TEST(EndOfBoard, MovesLeftOnlyWhileTwoNeighboursShareAColour) {
    struct Case {
        const char* what;
        std::string board;
        bool ended;
    };
    const std::string empty(10 * 11, '.');
    std::string blank;
    for (int r = 0; r < 10; ++r) blank += "..........\n";
    const Case cases[] = {
        {"two separated single cats of one colour", Paint(blank, {{9, 0}, {9, 2}}, 'Y'), true},
        {"a pair in the bottom row", Paint(blank, {{9, 3}, {9, 4}}, 'Y'), false},
        {"a pair one above the other", Paint(blank, {{8, 0}, {9, 0}}, 'G'), false},
        {"diagonal neighbours", Paint(Paint(blank, {{9, 0}}, 'Y'), {{8, 1}}, 'Y'), true},
        {"the no-move board", NoMoveBoard(), true},
        {"a board without cats", blank, true},
    };
    EndWorld w;
    for (const Case& c : cases) {
        w.h.SetBoard(c.board);
        EXPECT_EQ(w.Board().CheckEndGame(), c.ended) << c.what;
    }
}

// Level, the score before the last pair (worth 200), the outcome and whether
// an interstitial was asked for.
struct Outcome {
    int level;
    int scoreBefore;
    bool won;
    int interstitials;
};

TEST(EndOfBoard, TargetDecidesAndLaterLevelsAskForAnInterstitial) {
    const Outcome cases[] = {
        {0, 12400, true, 0},   // ends at 12600: won
        {0, 12399, false, 0},  // ends at 12599: lost
        {1, 24400, true, 1},
        {1, 0, false, 1},
    };
    for (const Outcome& c : cases) {
        EndWorld w;
        FakeAdmobInterstitial& full = w.ReadyInterstitial();
        EndWorld::SetPref(StringData::CURRENT, c.level);
        w.EndWithPair(c.scoreBefore, PairBoard());
        UIGame& ui = w.Screen();
        const std::string at = "level " + std::to_string(c.level) + " from " + std::to_string(c.scoreBefore);
        EXPECT_EQ(GAMEINFO::GAMEWIN, c.won) << at;
        EXPECT_EQ(GAMEINFO::GAMELOSE, !c.won) << at;
        EXPECT_EQ(EndWorld::Shown(ui.panelRewardCoin), c.won) << at;
        EXPECT_EQ(EndWorld::Shown(ui.panelRewardScore), !c.won) << at;
        EXPECT_EQ(full.shows, c.interstitials) << at;
        EXPECT_FALSE(w.Board().ReTime) << "the clock stops once the outcome is decided; " << at;
    }
}

TEST(EndOfBoard, WinningLevelTwoMovesToLevelThree) {
    EndWorld w;
    EndWorld::SetPref(StringData::CURRENT, 2);
    w.EndWithPair(SCORE::Target(2), PairBoard());
    ASSERT_TRUE(GAMEINFO::GAMEWIN);
    w.h.Click("OnClickSkipRewardCoin");
    EXPECT_FALSE(GAMEINFO::GAMEWIN) << "cleared as the win sequence starts";
    // Gone up as the player answers, so leaving while the cats go cannot win the level twice.
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 3);
    w.h.RunFor(17.0f);
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 3);
    EXPECT_EQ(w.Count("Zindle_LEVEL 3"), 1);
    w.h.WaitForBoard();
    EXPECT_EQ(EndWorld::TextOf(w.Screen().Goal), "48600");
    EXPECT_EQ(EndWorld::TextOf(w.Screen().stage), "4");
    EXPECT_EQ(w.CatsLeft(), 100) << "a full new board";
    EXPECT_FALSE(GAMEINFO::GAMEWIN || GAMEINFO::GAMELOSE);
    EXPECT_TRUE(w.Board().ReTime);
}

// The win sequence clears GAMEWIN as it starts; a lone cat tapped on the
// board it is clearing settles, and the check after it must not decide again.
TEST(EndOfBoard, ATapDuringTheWinSequenceDecidesNothing) {
    EndWorld w;
    w.EndWithPair(SCORE::Target(0), PairBoard());
    w.h.Click("OnClickSkipRewardCoin");
    w.h.RunFor(0.4f);  // the card has gone; the board shows again
    ASSERT_FALSE(EndWorld::Shown(w.Screen().panelRewardCoin));
    w.h.Tap(5, 5);
    w.h.RunFor(1.5f);
    EXPECT_FALSE(EndWorld::Shown(w.Screen().panelRewardCoin));
    EXPECT_FALSE(EndWorld::Shown(w.Screen().panelRewardScore));
    EXPECT_FALSE(GAMEINFO::GAMEWIN || GAMEINFO::GAMELOSE);
    w.h.RunFor(16.0f);
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 1);
    EXPECT_EQ(w.Count("Zindle_LEVEL 1"), 1);
}

// A big last group counts its points up for a while after it has popped; the
// board's end is checked on the score it will have, not the part counted so far.
TEST(EndOfBoard, ALastBigGroupStillCountingWins) {
    std::vector<std::pair<int, int>> rows;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) rows.push_back({r, c});
    const int n = static_cast<int>(rows.size());
    const int level = 17;
    EndWorld w;
    EndWorld::SetPref(StringData::CURRENT, level);
    EndWorld::SetPref(StringData::SCOREUSE, SCORE::Target(level) - n * SCORE::PerCat(n));
    w.h.SetBoard(Paint(NoMoveBoard(), rows, 'Y'));
    w.h.Tap(9, 0);
    for (int i = 0; i < 1500 && !GAMEINFO::GAMEWIN && !GAMEINFO::GAMELOSE; ++i) w.h.Frame();
    EXPECT_TRUE(GAMEINFO::GAMEWIN);
    EXPECT_FALSE(GAMEINFO::GAMELOSE);
    w.h.RunFor(2.0f);
    EXPECT_EQ(EndWorld::Pref(StringData::SCOREUSE), SCORE::Target(level)) << "every point counted in the end";
}

TEST(EndOfBoard, LoseSequenceKeepsTheLevelAndOpensTheLosePanel) {
    EndWorld w;
    EndWorld::SetPref(StringData::CURRENT, 4);
    EndWorld::SetPref(StringData::NEXT, 1);  // the revive is spent: straight to the lose sequence
    w.EndWithPair(0, PairBoard());
    EXPECT_FALSE(EndWorld::Shown(w.Screen().panelRewardScore));
    w.h.RunFor(16.0f);
    EXPECT_EQ(w.CatsLeft(), 0);
    EXPECT_TRUE(EndWorld::Shown(w.Screen().Lose));
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 4);
    EXPECT_EQ(w.Count("Zindle_LEVEL 5"), 0);
}

// ---- the time-mode clock ---------------------------------------------------

struct ClockWorld : EndWorld {
    ClockWorld() {
        SetPref(StringData::MODE, 1);
        h.SetBoard(PairBoard());  // a move left: the board is in play
    }
    float Bar() { return Screen().loadTimeCoown->GetImage()->fillAmount; }
};

TEST(TimeClock, RunningOutMidFrameLosesTheBoardOnce) {
    ClockWorld w;
    CreatMap& board = w.Board();
    board.TimeGame = 0.3f;
    w.h.GetEngine().Frame(0.5f);
    EXPECT_EQ(w.Bar(), 0.0f) << "-0.2 shows as 0 / 300";
    EXPECT_TRUE(GAMEINFO::GAMELOSE);
    EXPECT_EQ(board.TimeGame, -2.0f);
    EXPECT_FALSE(EndWorld::Shown(w.Screen().panelRewardScore)) << "no revive offer when time runs out";
    w.h.RunFor(16.0f);
    EXPECT_EQ(board.TimeGame, -2.0f);
    EXPECT_EQ(w.CatsLeft(), 0);
    EXPECT_TRUE(EndWorld::Shown(w.Screen().Lose));
}

TEST(TimeClock, BarShowsTheNearestSecondHalvesToEven) {
    const struct {
        float v;
        int n;
    } rounding[] = {{149.5f, 150}, {150.5f, 150}, {149.49f, 149}, {150.51f, 151}, {0.5f, 0},
                    {1.5f, 2},     {2.5f, 2},     {-0.2f, 0},     {-0.5f, 0},     {-1.5f, -2}};
    for (auto r : rounding) EXPECT_EQ(RoundHalfEven(r.v), r.n) << r.v;

    ClockWorld w;
    const struct {
        float before;  // a half-second frame takes it to before - 0.5
        float bar;
    } frames[] = {{150.0f, 0.5f}, {151.0f, 0.5f}, {1.0f, 0.0f}, {2.0f, 2.0f / 300}, {3.0f, 2.0f / 300}};
    for (auto f : frames) {
        w.Board().TimeGame = f.before;
        w.h.GetEngine().Frame(0.5f);
        EXPECT_FLOAT_EQ(w.Bar(), f.bar) << f.before - 0.5f;
    }
}

// The clock goes into the time-mode file with the board, as it read at the move.
TEST(TimeClock, AMoveSavesItWithTheBoard) {
    ClockWorld w;
    w.h.SetBoard(Paint(PairBoard(), {{9, 8}, {9, 9}}, 'Y'));  // a second pair keeps the board in play
    w.h.RunFor(2.0f);
    const float atTheMove = w.Board().TimeGame;
    ASSERT_LT(atTheMove, TIMEGAME::TimeSecon - 1);
    w.h.Tap(9, 0);
    w.h.RunFor(1.2f);
    auto saved = SaveLoad::LoadGame(ModePairs::PATH.Current());
    ASSERT_TRUE(saved);
    EXPECT_LE(saved->time, atTheMove);
    EXPECT_GE(saved->time, w.Board().TimeGame);
}

TEST(TimeClock, ScoreModeNeverRunsIt) {
    ClockWorld w;
    EndWorld::SetPref(StringData::MODE, 0);
    ASSERT_TRUE(w.Board().ReTime);
    w.Board().TimeGame = 0.3f;
    w.h.RunFor(2.0f);
    EXPECT_EQ(w.Board().TimeGame, 0.3f);
    EXPECT_FALSE(GAMEINFO::GAMELOSE);
}

TEST(TimeClock, StandsStillWhilePaused) {
    ClockWorld w;
    w.h.Click("OnClickPauseGame");
    const float paused = w.Board().TimeGame;
    w.h.RunFor(2.0f);
    EXPECT_EQ(w.Board().TimeGame, paused);
    w.h.Click("OnClickUnPauseGame");
    w.h.RunFor(1.0f);
    EXPECT_NEAR(w.Board().TimeGame, paused - 1.0f - GameHarness::kFrame, 0.02f);

    // Leaving from the pause panel leaves no pause behind for the next game.
    w.h.Click("OnClickPauseGame");
    w.h.Click("OnClickButtonMainMenu");
    w.h.Frame();
    EXPECT_FALSE(GAMEINFO::GAMEPAUSE);
}

// The open point: the clock reaching zero behind an end panel plays nothing out.
TEST(TimeClock, AtZeroOnAnEndedBoardDoesNothing) {
    for (bool won : {true, false}) {
        ClockWorld w;
        w.EndWithPair(won ? SCORE::Target(0) : 0, PairBoard());
        ASSERT_EQ(GAMEINFO::GAMEWIN, won);
        const int cats = w.CatsLeft();
        w.Board().TimeGame = 0.3f;
        w.h.RunFor(2.0f);
        EXPECT_EQ(w.Board().TimeGame, 0.3f) << "stopped when the outcome was decided";
        EXPECT_EQ(w.CatsLeft(), cats) << "nothing cleared behind the panel";
        EXPECT_EQ(EndWorld::Shown(won ? w.Screen().panelRewardCoin : w.Screen().panelRewardScore), true);
        // The player's answer plays the board out once: one level up, one new board.
        if (won) {
            w.h.Click("OnClickSkipRewardCoin");
            w.h.RunFor(17.0f);
            EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 1);
            w.h.WaitForBoard();
            EXPECT_EQ(w.CatsLeft(), 100);
            EXPECT_TRUE(w.Board().ReTime);
            EXPECT_GT(w.Board().TimeGame, TIMEGAME::TimeSecon - 10) << "a new clock for the new board";
        }
    }
}

}  // namespace
}  // namespace wp::test
