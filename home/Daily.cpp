#include "home/Daily.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "home/LocalDate.h"
#include "persistence/StringData.h"

namespace wp {

void Daily::Awake() {
    LocalDate* date = LocalDate::Current();
    if (!date) {
        Log::Error("Daily: no local date on this platform; the wheel stays as it is");
        return;
    }
    Check(date->DayOfMonth());
}

void Daily::Check(int today) {
    // Only the day of the month counts: the 4th of next month looks like the same day.
    if (PreferenceStore::GetInt(StringData::DAY) == today) return;
    PreferenceStore::SetInt(StringData::DAY, today);
    PreferenceStore::SetInt(StringData::WHEEL, 0);
}

}  // namespace wp
