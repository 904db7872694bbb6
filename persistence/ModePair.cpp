#include "persistence/ModePair.h"

#include "engine/PreferenceStore.h"

namespace wp {

std::string_view ModePair::Current() const {
    return For(PreferenceStore::GetInt(StringData::MODE));
}

}  // namespace wp
