/*
 * Picks the name or mode in force; a daily board in play overrides the stored MODE preference.
 */
#include "persistence/ModePair.h"

#include "engine/PreferenceStore.h"

namespace wp {

std::string_view ModePair::Current() const {
    if (DailyPlay::inPlay) return daily;
    return For(PreferenceStore::GetInt(StringData::MODE));
}

bool ModePair::TimeMode() {
    return !DailyPlay::inPlay && PreferenceStore::GetInt(StringData::MODE) != 0;
}

}  // namespace wp
