#pragma once

#include <string>

namespace wp {

// The home screen's side of the daily board: today's date from the installed
// calendar, starting today's board, and a line saying where it stands.
struct DailyBoard {
    // Today as YYYYMMDD; 0 when no calendar with a year is installed.
    static int Today();
    // Sets up today's board for the game screen: its unfinished attempt when
    // one is saved, else a fresh deal. False when there is no date to deal from.
    static bool Start();
    // "daily YYYYMMDD played|not-played best N seed S" for today.
    static std::string Describe();
};

}  // namespace wp
