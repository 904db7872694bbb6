#pragma once

#include "home/LocalDate.h"

namespace wp {

// The day of the month on this machine's local clock and time zone.
class SystemDate : public LocalDate {
  public:
    int DayOfMonth() override;
};

}  // namespace wp
