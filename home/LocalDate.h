#pragma once

namespace wp {

// Today's date on the device's local clock. The game never reads a clock
// itself: the platform installs one, and tests install a calendar of their own.
class LocalDate {
  public:
    struct Day {
        int year = 0, month = 0, day = 0;  // 0 when the calendar cannot tell
        // YYYYMMDD, as the daily board's keys and leaderboard name it.
        constexpr int Key() const { return year * 10000 + month * 100 + day; }
    };

    virtual ~LocalDate() = default;
    virtual int DayOfMonth() = 0;  // 1 to 31
    // A calendar that only knows the day of the month gives no year: the daily
    // board then stays closed rather than mixing up months.
    virtual Day Today() { return {0, 0, DayOfMonth()}; }

    // None until the platform installs one.
    static LocalDate* Current();
    static void Install(LocalDate* date);
};

}  // namespace wp
