#include "platform/device/SystemDate.h"

#include <ctime>

namespace wp {

int SystemDate::DayOfMonth() {
    return Today().day;  // 0 is never a stored day, so the wheel re-opens
}

LocalDate::Day SystemDate::Today() {
    if (fixed_.year != 0) return fixed_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace wp
