// The player's statistics: what a move, an item, a won or lost level, a new
// game and the coins given add to the record, and that the record lasts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "board/PlayerStats.h"
#include "gameui/REWARD.h"
#include "home/UIStats.h"
#include "platform/prefs/SqlitePreferences.h"
#include "tests/board/ItemTestUtil.h"
#include "tests/gameui/end_world.h"

namespace wp {
namespace {

// Every counter of the record, by key.
std::map<std::string, int> Record() {
    std::map<std::string, int> all;
    for (const ModePair* pair :
         {&PlayerStats::GAMES, &PlayerStats::WON, &PlayerStats::LOST, &PlayerStats::LEVEL, &PlayerStats::RUN})
        for (std::string_view key : {pair->score, pair->time})
            all[std::string(key)] = PreferenceStore::GetInt(key);
    for (std::string_view key :
         {PlayerStats::BIGGESTGROUP, PlayerStats::CATS, PlayerStats::COINS, PlayerStats::BESTRUN})
        all[std::string(key)] = PreferenceStore::GetInt(key);
    for (const PlayerStats::ItemKey& item : PlayerStats::kItemKeys)
        all[std::string(item.key)] = PreferenceStore::GetInt(item.key);
    return all;
}

// What changed between two readings of the record.
std::map<std::string, int> Changes(const std::map<std::string, int>& before) {
    std::map<std::string, int> changed;
    for (const auto& [key, value] : Record())
        if (value != before.at(key)) changed[key] = value - before.at(key);
    return changed;
}

using Counts = std::map<std::string, int>;

TEST(Stats, MovesAndItemsCountTheirCatsAndNothingElse) {
    // A group of four yellows and a pair of greens, over a board that keeps a move.
    std::string board = KeepsAMove(NoMoveBoard());
    board = Paint(board, {{9, 0}, {9, 1}, {8, 0}, {8, 1}}, 'Y');
    ItemBoard t(board);
    GameHarness& h = t.Harness();
    auto before = Record();

    h.Tap(9, 0);
    h.RunFor(2.0f);
    EXPECT_EQ(Changes(before), (Counts{{"wp.stats.biggest_group", 4}, {"wp.stats.cats", 4}}));

    before = Record();
    h.Tap(9, 7);  // the blue pair and the blue beside it
    h.RunFor(2.0f);
    EXPECT_EQ(Changes(before), (Counts{{"wp.stats.cats", 3}})) << "a smaller group leaves the biggest alone";

    // The paw on a full column: ten cats and one use; arming alone counts nothing.
    before = Record();
    h.Click("OnClickButtonSkilPaw");
    EXPECT_EQ(Changes(before), Counts{});
    h.Tap(5, 4);
    h.RunFor(3.0f);
    EXPECT_EQ(Changes(before), (Counts{{"wp.stats.cats", 10}, {"wp.stats.used.paw", 1}}));

    // A lone cat is no move.
    before = Record();
    h.Tap(0, 9);
    h.RunFor(1.0f);
    EXPECT_EQ(Changes(before), Counts{});
}

TEST(Stats, WonLevelsMakeARunThatALossEnds) {
    test::EndWorld w;
    const auto before = Record();
    const int coins = PreferenceStore::GetInt(StringData::COIN);
    for (int level = 0; level < 2; ++level) {
        w.EndWithPair(SCORE::Target(level), test::PairBoard());
        ASSERT_TRUE(GAMEINFO::GAMEWIN) << level;
        w.h.Click("OnClickSkipRewardCoin");
        w.h.RunFor(16.0f);
        w.h.WaitForBoard();
    }
    EXPECT_EQ(Changes(before), (Counts{{"wp.stats.score.won", 2},
                                       {"wp.stats.score.run", 2},
                                       {"wp.stats.best_run", 2},
                                       {"wp.stats.score.level", 2},  // the third board dealt
                                       {"wp.stats.coins", 2 * REWARD::COINREWARDLEVEL},
                                       {"wp.stats.cats", 4},
                                       {"wp.stats.biggest_group", 2}}));
    EXPECT_EQ(PreferenceStore::GetInt(StringData::COIN) - coins, 2 * REWARD::COINREWARDLEVEL)
        << "the coins given reach the balance as well as the record";

    auto lost = Record();
    PreferenceStore::SetInt(StringData::NEXT, 1);  // the revive is spent: straight to the lose panel
    w.EndWithPair(0, test::PairBoard());
    w.h.RunFor(16.0f);
    ASSERT_TRUE(test::EndWorld::Shown(w.Screen().Lose));
    EXPECT_EQ(Changes(lost),
              (Counts{{"wp.stats.score.lost", 1}, {"wp.stats.score.run", -2}, {"wp.stats.cats", 2}}))
        << "the longest run stays";

    // Playing again from the lose panel is a new game; its first board is level 1 again.
    lost = Record();
    w.h.Click("OnClickButtonContinue");
    w.h.WaitForBoard();
    EXPECT_EQ(Changes(lost), (Counts{{"wp.stats.score.games", 1}}));
}

TEST(Stats, AWonLevelLeftWhileItClearsIsCountedOnce) {
    test::EndWorld w;
    w.EndWithPair(SCORE::Target(0), test::PairBoard());
    ASSERT_TRUE(GAMEINFO::GAMEWIN);
    w.h.Click("OnClickSkipRewardCoin");
    w.h.RunFor(2.0f);  // the board is clearing
    w.h.LoadScreen(0);
    w.h.RunFor(0.5f);
    EXPECT_EQ(PreferenceStore::GetInt(PlayerStats::WON.score), 1) << "counted as the player answers";

    w.h.Click("OnClickContinueButton");
    w.h.RunFor(3.0f);  // the next board drops in, not the ended one
    EXPECT_FALSE(GAMEINFO::GAMEWIN);
    w.h.RunFor(16.0f);
    EXPECT_EQ(PreferenceStore::GetInt(PlayerStats::WON.score), 1);
    EXPECT_EQ(PreferenceStore::GetInt(PlayerStats::RUN.score), 1);
}

TEST(Stats, TimeModeKeepsItsOwnCounts) {
    test::EndWorld w;
    PreferenceStore::SetInt(StringData::MODE, 1);
    w.h.SetBoard(test::PairBoard());
    const auto before = Record();
    w.Board().TimeGame = 0.01f;  // the clock runs out: a lost level, with no revive
    w.h.RunFor(16.0f);
    ASSERT_TRUE(test::EndWorld::Shown(w.Screen().Lose));
    EXPECT_EQ(Changes(before), (Counts{{"wp.stats.time.lost", 1}}));
}

TEST(Stats, NewGameCountsAGameOfTheModeChosenAndEndsItsRun) {
    GameHarness h(GameHarness::Options{.screen = 0});
    PreferenceStore::SetInt(PlayerStats::RUN.time, 3);
    h.Click("OnClickButtonMode");
    h.Click("OnClickButtonModeTime");
    const auto before = Record();
    h.Click("OnClickNewGameButton");
    h.RunFor(0.1f);
    EXPECT_EQ(Changes(before),
              (Counts{{"wp.stats.time.games", 1}, {"wp.stats.time.run", -3}, {"wp.stats.time.level", 1}}));
}

TEST(Stats, OnlyCoinsGivenCountAsEarned) {
    GameHarness h(GameHarness::Options{.screen = 0});
    const int coins = PreferenceStore::GetInt(StringData::COIN);
    const int bombs = PreferenceStore::GetInt(StringData::BOMBITEM);
    const auto before = Record();
    PlayerStats::Credit(StringData::COIN, 50);  // a wheel's prizes
    PlayerStats::Credit(StringData::BOMBITEM, 2);
    PlayerStats::EarnCoins(0);
    EXPECT_EQ(Changes(before), (Counts{{"wp.stats.coins", 50}}));
    EXPECT_EQ(PreferenceStore::GetInt(StringData::COIN), coins + 50);
    EXPECT_EQ(PreferenceStore::GetInt(StringData::BOMBITEM), bombs + 2);
}

TEST(Stats, KeptAcrossARestartShownByTheScriptAndClearedByDeleteAll) {
    const std::string file = ::testing::TempDir() + "stats-restart.sqlite3";
    std::filesystem::remove(file);
    {
        auto store = std::make_unique<SqlitePreferences>(file);
        GameHarness h(GameHarness::Options{.prefs = store.get()});
        h.WaitForBoard();
        h.SetBoard(KeepsAMove(Paint(NoMoveBoard(), {{9, 0}, {9, 1}, {9, 2}}, 'Y')));
        h.Tap(9, 0);
        h.RunFor(2.0f);
    }
    auto store = std::make_unique<SqlitePreferences>(file);
    GameHarness h(GameHarness::Options{.screen = 0, .prefs = store.get()});
    EXPECT_EQ(PreferenceStore::GetInt(PlayerStats::CATS), 3);
    EXPECT_EQ(PreferenceStore::GetInt(PlayerStats::BIGGESTGROUP), 3);

    h.TakeOutput();
    ASSERT_EQ(h.GetEngine().Script().Execute("stats"), "");
    const std::vector<std::string> lines = h.TakeOutput();
    for (const char* line : {"classic games 0", "biggest_group 3", "cats 3", "items paw 0"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(lines.size(), 2 * UIStats::kModeRows.size() + UIStats::kOverallRows.size() + kItemCount);

    PreferenceStore::DeleteAll();
    for (const auto& [key, value] : Record()) EXPECT_EQ(value, 0) << key;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace wp
