#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

// The daily board: one board a calendar day, dealt from the date alone so every
// player gets the same one, played as a single score-mode board at the first
// level's colour rules. Dates are YYYYMMDD numbers of the local calendar.
struct DailyPlay {
    // Running score and the day's best while an attempt is played; the best
    // goes to its dated key when the attempt ends.
    static constexpr std::string_view SCORE = "wp.daily.score";
    static constexpr std::string_view BEST = "wp.daily.best";
    // Never written: the daily board is always a first level.
    static constexpr std::string_view LEVEL = "wp.daily.level";
    // The date of the unfinished attempt in the saved file; 0 when none is.
    static constexpr std::string_view DATE = "wp.daily.date";
    // The date whose ranked (first finished) attempt is over.
    static constexpr std::string_view RANKED = "wp.daily.ranked";
    // The last kKeepDays played dates, a ring written at NEXTSLOT.
    static constexpr std::string_view SLOT = "wp.daily.day.";
    static constexpr std::string_view NEXTSLOT = "wp.daily.nextday";
    // The ranked score and its date until the game services take it.
    static constexpr std::string_view POST = "wp.daily.post";
    static constexpr std::string_view POSTDATE = "wp.daily.postdate";
    static constexpr std::string_view Path = "SaveGameDaily1";
    static constexpr int kKeepDays = 30;

    // The game screen plays the daily board of `date`.
    static inline bool inPlay = false;
    static inline int date = 0;
    // The last attempt that ended: its score and whether it was the ranked one.
    static inline int lastScore = 0;
    static inline bool lastRanked = false;

    // FNV-1a (64-bit) over the eight digits of the date: a fixed function that
    // every install computes alike, so a date always deals the same board.
    static std::uint64_t Seed(int date);
    static std::string BestKey(int date);        // "wp.daily.best.YYYYMMDD"
    static std::string LeaderboardId(int date);  // "daily-YYYYMMDD"
    static bool Played(int date);                // its ranked attempt is over
    // True while today's first attempt can still be the ranked one.
    static bool RankedInPlay() { return inPlay && !Played(date); }

    // Starts playing `date`: resumes its unfinished attempt when one is saved
    // (true), else sets up a fresh one (false).
    static bool Begin(int date, bool savedBoardExists);
    // The attempt in play is over with `score`: kept as the day's best when
    // higher, ranked when it is the day's first. Gives whether it was ranked.
    static bool Finish(int score);
    // A fresh attempt at the same date (a practice once the ranked one is done).
    static void Restart();

    struct DayBest {
        int date, best;
    };
    // The kept days, newest first, with their bests.
    static std::vector<DayBest> Bests();

    static void Reset();
};

}  // namespace wp
