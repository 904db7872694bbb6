/*
 * Looks up the fast-play setting on each call; Of(0.3f) then gives 0.2 s.
 */
#include "board/BoardPace.h"

#include "engine/PreferenceStore.h"
#include "persistence/PlayerSettings.h"

namespace wp {

float BoardPace::Speed() {
    return PreferenceStore::GetInt(PlayerSettings::FASTSPEED) != 0 ? kFast : 1.0f;
}

}  // namespace wp
