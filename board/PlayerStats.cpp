/*
 * Keeps the player's counters straight in the preference store, with no copy in memory between
 * events. Totals grow through AddInt and best values through Raise, and Load reads the keys back
 * into a snapshot that does not follow later changes. Event methods use the key of the current
 * mode, while Load goes through both.
 */
#include "board/PlayerStats.h"

#include <algorithm>
#include <limits>

#include "engine/PreferenceStore.h"
#include "persistence/StringData.h"

namespace wp {

// ItemUsed takes the ItemId as an index into this table, so a row out of order would count one
// item under another.
static_assert(OneRowPerItem(PlayerStats::kItemKeys, &PlayerStats::ItemKey::id));

namespace {

// Writes only a larger value, so a record never goes down.
void Raise(std::string_view key, int value) {
    if (PreferenceStore::GetInt(key) < value) PreferenceStore::SetInt(key, value);
}

}  // namespace

void PlayerStats::GameStarted() {
    PreferenceStore::AddInt(GAMES.Current(), 1);
    PreferenceStore::SetInt(RUN.Current(), 0);
}

// The index counts from 0 and the record from 1: index 4 is stored as 5. The clamp leaves room for
// the + 1 at the top of int and turns a negative index into level 1.
void PlayerStats::LevelReached(int level) {
    // Level indices come from the store, which a damaged file may leave anywhere.
    Raise(LEVEL.Current(), std::clamp(level, 0, std::numeric_limits<int>::max() - 1) + 1);
}

void PlayerStats::GroupPopped(int cats) {
    Raise(BIGGESTGROUP, cats);
    CatsPopped(cats);
}

void PlayerStats::CatsPopped(int cats) {
    if (cats > 0) PreferenceStore::AddInt(CATS, cats);
}

void PlayerStats::ItemUsed(ItemId id) {
    PreferenceStore::AddInt(kItemKeys[static_cast<std::size_t>(id)].key, 1);
}

void PlayerStats::LevelEnded(bool won) {
    PreferenceStore::AddInt((won ? WON : LOST).Current(), 1);
    if (!won) {
        PreferenceStore::SetInt(RUN.Current(), 0);
        return;
    }
    // AddInt returns the new length of the run, so a third win in a row offers 3 to the best run,
    // which both modes share.
    Raise(BESTRUN, PreferenceStore::AddInt(RUN.Current(), 1));
}

void PlayerStats::EarnCoins(int coins) {
    if (coins <= 0) return;
    PreferenceStore::AddInt(StringData::COIN, coins);
    PreferenceStore::AddInt(COINS, coins);
}

// Coins take the path through EarnCoins, which ignores zero and negative amounts; for other keys
// the amount is added as it comes.
void PlayerStats::Credit(std::string_view key, int amount) {
    if (key == StringData::COIN)
        EarnCoins(amount);
    else
        PreferenceStore::AddInt(key, amount);
}

PlayerStats PlayerStats::Load() {
    PlayerStats s;
    for (int mode = 0; mode < 2; ++mode) {
        Mode& m = s.modes[static_cast<std::size_t>(mode)];
        m.games = PreferenceStore::GetInt(GAMES.For(mode));
        m.won = PreferenceStore::GetInt(WON.For(mode));
        m.lost = PreferenceStore::GetInt(LOST.For(mode));
        m.best = PreferenceStore::GetInt(ModePairs::HIGHSCORE.For(mode));
        m.level = PreferenceStore::GetInt(LEVEL.For(mode));
    }
    s.biggestGroup = PreferenceStore::GetInt(BIGGESTGROUP);
    s.cats = PreferenceStore::GetInt(CATS);
    s.coins = PreferenceStore::GetInt(COINS);
    s.bestRun = PreferenceStore::GetInt(BESTRUN);
    for (const ItemKey& item : kItemKeys)
        s.items[static_cast<std::size_t>(item.id)] = PreferenceStore::GetInt(item.key);
    return s;
}

}  // namespace wp
