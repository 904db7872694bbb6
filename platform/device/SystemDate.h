#pragma once

#include "home/LocalDate.h"

namespace wp {

// The date on this machine's local clock and time zone.
class SystemDate : public LocalDate {
  public:
    int DayOfMonth() override;
    Day Today() override;
};

}  // namespace wp
