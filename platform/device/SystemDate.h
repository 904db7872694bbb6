#pragma once

#include "home/LocalDate.h"

namespace wp {

// The date on this machine's local clock and time zone.
class SystemDate : public LocalDate {
  public:
    int DayOfMonth() override;
    Day Today() override;
    // A day that stays put (year 0 goes back to the clock).
    void Fix(Day day) { fixed_ = day; }

  private:
    Day fixed_{};
};

}  // namespace wp
