// The daily board: dealt from the date alone, played as one first-level board
// beside the game's own, ranked once a day.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/HintGate.h"
#include "engine/Script.h"
#include "gameui/UIGame.h"
#include "home/DailyBoard.h"
#include "persistence/DailyPlay.h"
#include "tests/home/HomeWorld.h"

namespace wp::test {
namespace {

// Takes each report at once and answers true, so a ranked score is never left waiting for a later
// sign-in.
struct RecordingServices : QuietGameServices {
    std::vector<std::pair<std::string, std::int64_t>> reports;
    void ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> done) override {
        reports.emplace_back(id, score);
        if (done) done(true);
    }
};

// Each test starts with the harness that the base SetUp booted; Install() replaces it, and the
// fields of `date` must be set before that, because the board is dealt from them.
class DailyBoardTest : public HomeWorld {
  protected:
    RecordingServices services;

    // A fresh install: its own store, data folder and seed.
    void Install(std::uint64_t seed) {
        // Boot() assigns a new harness to `h`, which would build the new one while the old one is
        // still alive. Resetting first gives a strict order: the old install is gone before the
        // next begins.
        h.reset();
        Boot(1080, 1920, seed);
        // Boot() installs the quiet services itself, so the recording ones have to come after it,
        // and before Open() loads the screen that uses them.
        SetHomeServices({&services, "lb_score", "lb_time", &device});
        Open();
    }
    std::string PlayDaily() {
        h->Click("OnClickButtonDaily");
        h->WaitForBoard();
        return h->BoardText();
    }
    // One pair of yellows on a board with no other move: one tap ends it.
    void EndWithOneMove() {
        // NoMoveBoard() has nothing to tap, so the two yellows side by side at the bottom are the
        // only group. Removing them leaves no move, and the long run lets the whole end sequence
        // play through to the lose panel.
        h->SetBoard(Paint(NoMoveBoard(), {{9, 0}, {9, 1}}, 'Y'));
        h->Tap(9, 0);
        h->RunFor(16.0f);
    }
    static std::string Text(Element* e) {
        // A button or pill holds its label in a child named "Text", so that child is tried when
        // the element has no text of its own. A null element or a missing child reads as an empty
        // string and makes a comparison fail instead of crashing.
        if (e && !e->GetText()) e = e->Find("Text");
        return e && e->GetText() ? e->GetText()->text : std::string();
    }
    static bool Shown(const Element* e) { return e && e->ActiveInHierarchy(); }
};

// The board must depend on the date alone. Seeds 11 and 9001 differ while the day stays 26, then
// seed 11 comes back with day 27: the first change must not alter the board, the second must.
TEST_F(DailyBoardTest, TwoInstallsDealTheSameBoardOnADateAndAnotherTheNextDay) {
    date.day = 26;
    Install(11);
    // Written after Install(), because each install begins with its own store, and before
    // PlayDaily(), which deals the board.
    SetPref(StringData::CURRENT,
            7);  // the player's own game is far on: the daily keeps the first level's colours
    const std::string first = PlayDaily();
    Install(9001);
    EXPECT_EQ(PlayDaily(), first) << "another install, another seed, the same date";
    int dominant = 0;
    for (char c : std::string("YPBGW"))
        dominant = std::max<int>(dominant, std::count(first.begin(), first.end(), c));
    // `dominant` ends as the count of the most frequent of the five letters, whichever colour that
    // is on this date. The mix is fixed at 36 of that colour, while the colour itself may change
    // from day to day.
    EXPECT_EQ(dominant, 36) << "the first level's colour mix";

    date.day = 27;
    Install(11);
    EXPECT_NE(PlayDaily(), first);
}

// A time-mode game far on: the daily board has no clock and leaves all of it alone.
constexpr std::pair<std::string_view, int> kOwnGame[] = {{StringData::MODE, 1},
                                                         {StringData::CURRENT, 3},
                                                         {StringData::SCOREUSETIME, 45000},
                                                         {StringData::HIGHSCORETIME, 60000}};

// Follows one day through a ranked attempt, a practice, the home screen's pill and rank tab, and
// the script command. The player's own keys are set to values other than zero first, so a daily
// game that wrote or cleared one of them would show.
TEST_F(DailyBoardTest, OnlyTheFirstFinishedAttemptIsRankedAndTheGamesOwnKeysStayAlone) {
    date.day = 26;
    Install(5);
    for (auto [key, v] : kOwnGame) SetPref(key, v);
    PlayDaily();
    UIGame& game = h->Screen();
    EXPECT_EQ(Text(game.dailyNote), UIGame::kDailyRanked);
    EXPECT_FALSE(HintGate::allowed) << "no hint while the ranked attempt is played";
    EXPECT_FALSE(Shown(game.TimeMode));
    const float clock = h->Board().TimeGame;
    h->RunFor(2.0f);
    // Exact equality is right for this float: the value must not have been touched at all during
    // the two seconds.
    EXPECT_EQ(h->Board().TimeGame, clock) << "no clock on the daily board";

    EndWithOneMove();
    ASSERT_TRUE(Shown(game.Lose)) << "one board: no revive offer, no next level";
    EXPECT_EQ(Text(game.txtLoseNote), "Today's ranked score is in");
    // Both cats of the removed pair earn the rate for a group of two. The same sum is then
    // expected in the report, in the day's best and in the rank row.
    const int score = SCORE::PerCat(2) * 2;
    ASSERT_EQ(services.reports.size(), 1u);
    // The leaderboard id carries the day as year, month and day digits, so 26 December 2026
    // becomes "daily-20261226" and each date has a board of its own.
    EXPECT_EQ(services.reports[0], std::make_pair(std::string("daily-20261226"), std::int64_t{score}));
    EXPECT_EQ(Pref("wp.daily.best.20261226"), score);
    EXPECT_EQ(Pref(DailyPlay::POSTDATE), 0) << "taken by the game services";
    for (auto [key, v] : kOwnGame) EXPECT_EQ(Pref(key), v) << key;

    h->Click("OnClickButtonContinue");  // PLAY AGAIN: a practice on the same board
    h->WaitForBoard();
    EXPECT_EQ(Text(game.dailyNote), UIGame::kDailyPractice);
    EXPECT_TRUE(HintGate::allowed);
    // The practice starts again from zero; the ranked result is kept apart, under the day's own
    // best key.
    EXPECT_EQ(Pref(DailyPlay::SCORE), 0);
    EndWithOneMove();
    ASSERT_TRUE(Shown(game.Lose));
    EXPECT_EQ(Text(game.txtLoseNote), UIGame::kDailyPractice);
    EXPECT_EQ(services.reports.size(), 1u) << "a practice is not ranked";
    EXPECT_EQ(Pref(StringData::CURRENT), 3);

    h->Click("OnClickButtonMainMenu");
    h->RunFor(1.0f);
    Element* pill = h->GetEngine().FindByName("ButtonDaily");
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(Text(pill), "DAILY: PLAYED");
    h->Click("OnClickButtonRank");
    h->Click("OnClickButtonRankDaily");
    h->RunFor(1.0f);
    const std::vector<RankItem*>& rows = Home().rankDaily;
    // Only one date has been played, so the first row is filled and the second must stay hidden
    // even though two attempts were finished.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(Shown(&rows[0]->GetElement()));
    EXPECT_EQ(Text(rows[0]->txtNameUse), "2026-12-26");
    EXPECT_EQ(Text(rows[0]->txtScoreUse), std::to_string(score)) << "the day's best of both attempts";
    EXPECT_FALSE(Shown(&rows[1]->GetElement()));
    // Drops the output gathered so far, so that the single line expected below can only come from
    // the command.
    h->TakeOutput();
    ASSERT_EQ(h->GetEngine().Script().Execute("daily"), "");
    const std::vector<std::string> said = h->TakeOutput();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "daily 20261226 played best " + std::to_string(score) + " seed " +
                           std::to_string(DailyPlay::Seed(20261226)));
}

TEST_F(DailyBoardTest, LeavingMidwayResumesTheSameAttempt) {
    date.day = 26;
    Install(5);
    PlayDaily();
    // The second pair in row 5 keeps a move on the board after the first pair is tapped. Without
    // it the attempt would end, and there would be nothing to resume.
    h->SetBoard(Paint(NoMoveBoard(), {{9, 0}, {9, 1}, {5, 5}, {5, 6}}, 'Y'));
    h->Tap(9, 0);
    h->RunFor(3.0f);
    const std::string left = h->BoardText();
    const int score = Pref(DailyPlay::SCORE);
    // Makes the later comparison mean something: a resumed score of zero would otherwise equal a
    // score that was never earned.
    ASSERT_GT(score, 0);
    h->Screen().OnClickButtonMainMenu();
    h->RunFor(1.0f);
    EXPECT_EQ(PlayDaily(), left);
    EXPECT_EQ(Pref(DailyPlay::SCORE), score);
    EXPECT_EQ(Text(h->Screen().dailyNote), UIGame::kDailyRanked);
}

// Plays 20260101 to 20260131 with bests of 100 to 3100. The 31st day pushes out the first, leaving
// thirty entries with the newest in front: 20260131 with 3100 down to 20260102.
TEST(DailyPlay, KeepsTheBestsOfTheLastThirtyDaysPlayed) {
    GameHarness::Options o;
    // Only the preference store is needed here, so no screen is loaded.
    o.load = false;
    GameHarness h(o);
    for (int d = 1; d <= 31; ++d) {
        DailyPlay::Begin(20260100 + d, false);
        DailyPlay::Finish(d * 100);
    }
    const std::vector<DailyPlay::DayBest> bests = DailyPlay::Bests();
    ASSERT_EQ(bests.size(), 30u);
    EXPECT_EQ(bests.front().date, 20260131);
    EXPECT_EQ(bests.front().best, 3100);
    EXPECT_EQ(bests.back().date, 20260102);
    EXPECT_EQ(PreferenceStore::GetInt("wp.daily.best.20260101"), 0) << "the oldest day is cleared";
}

}  // namespace
}  // namespace wp::test
