#include "platform/device/SystemDate.h"

#include <ctime>

namespace wp {

int SystemDate::DayOfMonth() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;  // 0 is never a stored day, so the wheel re-opens
    return local.tm_mday;
}

}  // namespace wp
