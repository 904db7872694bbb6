#pragma once

namespace wp {

// Today's date on the device's local clock. The game never reads a clock
// itself: the platform installs one, and tests install a calendar of their own.
class LocalDate {
  public:
    virtual ~LocalDate() = default;
    virtual int DayOfMonth() = 0;  // 1 to 31

    // None until the platform installs one.
    static LocalDate* Current();
    static void Install(LocalDate* date);
};

}  // namespace wp
