#pragma once

#include <array>
#include <string_view>

#include "board/Items.h"
#include "persistence/ModePair.h"

namespace wp {

// The player's own record, counted the moment each thing happens and kept in
// the preference store like every other counter (so it reaches the disk with
// the frame it belongs to, and DeleteAll clears it). Counters stop at the top
// of int rather than wrap.
struct PlayerStats {
    // Per mode.
    static constexpr ModePair GAMES{"wp.stats.score.games", "wp.stats.time.games"};
    static constexpr ModePair WON{"wp.stats.score.won", "wp.stats.time.won"};
    static constexpr ModePair LOST{"wp.stats.score.lost", "wp.stats.time.lost"};
    static constexpr ModePair LEVEL{"wp.stats.score.level", "wp.stats.time.level"};  // counted from 1
    // Won levels in a row in the game under way; each mode has a game of its own.
    static constexpr ModePair RUN{"wp.stats.score.run", "wp.stats.time.run"};
    // Overall.
    static constexpr std::string_view BIGGESTGROUP = "wp.stats.biggest_group";
    static constexpr std::string_view CATS = "wp.stats.cats";
    static constexpr std::string_view COINS = "wp.stats.coins";
    static constexpr std::string_view BESTRUN = "wp.stats.best_run";
    struct ItemKey {
        ItemId id;
        std::string_view key;
        std::string_view caption;
    };
    static constexpr std::array<ItemKey, kItemCount> kItemKeys = {{
        {ItemId::Paw, "wp.stats.used.paw", "paw"},
        {ItemId::Rerange, "wp.stats.used.rearrange", "rearrange"},
        {ItemId::Bomb, "wp.stats.used.bomb", "bomb"},
        {ItemId::Rainbow, "wp.stats.used.rainbow", "rainbow"},
    }};

    // What happens, as the game tells it. The mode is the one in play.
    static void GameStarted();
    static void LevelReached(int level);  // a board of this level index is dealt
    static void GroupPopped(int cats);    // a tapped group of this size goes
    static void CatsPopped(int cats);     // by an item
    static void ItemUsed(ItemId id);      // a tap takes the armed item
    static void LevelEnded(bool won);
    // Coins the player is given (never those spent) go to the balance and the record.
    static void EarnCoins(int coins);
    // A prize of coins or items: added to its key, and counted when it is coins.
    static void Credit(std::string_view key, int amount);

    // A snapshot, for showing.
    struct Mode {
        int games = 0, won = 0, lost = 0, best = 0, level = 0;
    };
    std::array<Mode, 2> modes{};  // score mode, then time mode
    int biggestGroup = 0, cats = 0, coins = 0, bestRun = 0;
    std::array<int, kItemCount> items{};
    static PlayerStats Load();
};

}  // namespace wp
