/*
 * Keeps the installed calendar in one process-wide pointer, without owning it.
 */
#include "home/LocalDate.h"

namespace wp {

namespace {
LocalDate* installed = nullptr;
}

LocalDate* LocalDate::Current() {
    return installed;
}
void LocalDate::Install(LocalDate* date) {
    installed = date;
}

}  // namespace wp
