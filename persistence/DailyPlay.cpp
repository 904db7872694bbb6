/*
 * Keeps the daily board's state in the preference store. Begin makes a date current and either
 * resumes or calls Restart; Finish stores the result and decides whether it was ranked. During an
 * attempt the best is held under BEST, while the lasting copy sits under a key made from the date.
 * A ring of date slots tells Bests which of those keys to read.
 */
#include "persistence/DailyPlay.h"

#include <algorithm>

#include "engine/PreferenceStore.h"

namespace wp {

namespace {

std::string Digits(int date) {
    return std::to_string(date);
}

// The store cannot drop a single key, so a day that leaves the kept ones has
// its best cleared instead.
void Remember(int date) {
    // A date already in the ring takes no second slot, so replaying a day pushes no other day out.
    for (int i = 0; i < DailyPlay::kKeepDays; ++i)
        if (PreferenceStore::GetInt(std::string(DailyPlay::SLOT) + std::to_string(i)) == date) return;
    // With 30 slots, slot 29 is followed by slot 0, which holds the oldest date.
    const int slot = PreferenceStore::GetInt(DailyPlay::NEXTSLOT) % DailyPlay::kKeepDays;
    const std::string key = std::string(DailyPlay::SLOT) + std::to_string(slot);
    if (const int old = PreferenceStore::GetInt(key); old != 0)
        PreferenceStore::SetInt(DailyPlay::BestKey(old), 0);
    PreferenceStore::SetInt(key, date);
    PreferenceStore::SetInt(DailyPlay::NEXTSLOT, (slot + 1) % DailyPlay::kKeepDays);
}

}  // namespace

std::uint64_t DailyPlay::Seed(int date) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : Digits(date)) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string DailyPlay::BestKey(int date) {
    return std::string(BEST) + "." + Digits(date);
}

std::string DailyPlay::LeaderboardId(int date) {
    return "daily-" + Digits(date);
}

bool DailyPlay::Played(int date) {
    return date != 0 && PreferenceStore::GetInt(RANKED) == date;
}

bool DailyPlay::Begin(int day, bool savedBoardExists) {
    inPlay = true;
    date = day;
    // The saved board counts only if DATE names this same day; yesterday's leftover starts afresh.
    const bool resume = savedBoardExists && PreferenceStore::GetInt(DATE) == day;
    if (!resume) Restart();
    // Loads the dated best into the working key, 0 for a day not finished before.
    PreferenceStore::SetInt(BEST, PreferenceStore::GetInt(BestKey(day)));
    return resume;
}

void DailyPlay::Restart() {
    PreferenceStore::SetInt(SCORE, 0);
    PreferenceStore::SetInt(DATE, date);
}

bool DailyPlay::Finish(int score) {
    const std::string key = BestKey(date);
    Remember(date);
    PreferenceStore::SetInt(key, std::max(score, PreferenceStore::GetInt(key)));
    PreferenceStore::SetInt(BEST, PreferenceStore::GetInt(key));
    PreferenceStore::SetInt(DATE, 0);
    lastScore = score;
    // Must be read before RANKED is written below, or Played would be true for the first finish
    // too.
    lastRanked = !Played(date);
    if (lastRanked) {
        PreferenceStore::SetInt(RANKED, date);
        PreferenceStore::SetInt(POST, score);
        PreferenceStore::SetInt(POSTDATE, date);
    }
    return lastRanked;
}

std::vector<DailyPlay::DayBest> DailyPlay::Bests() {
    std::vector<DayBest> out;
    for (int i = 0; i < kKeepDays; ++i)
        if (int d = PreferenceStore::GetInt(std::string(SLOT) + std::to_string(i)); d != 0)
            out.push_back({d, PreferenceStore::GetInt(BestKey(d))});
    // YYYYMMDD numbers sort as dates, so descending order is newest first.
    std::sort(out.begin(), out.end(), [](const DayBest& a, const DayBest& b) { return a.date > b.date; });
    return out;
}

void DailyPlay::Reset() {
    inPlay = false;
    date = lastScore = 0;
    lastRanked = false;
}

}  // namespace wp
