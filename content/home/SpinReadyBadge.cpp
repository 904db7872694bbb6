/*
 * Polls the WHEEL preference; zero switches the badge on, any other value off.
 */
#include "content/home/SpinReadyBadge.h"

#include "engine/Element.h"
#include "engine/PreferenceStore.h"
#include "persistence/StringData.h"

namespace wp {

void SpinReadyBadge::Update() {
    if (badge) badge->SetActive(PreferenceStore::GetInt(StringData::WHEEL) == 0);
}

}  // namespace wp
