/*
 * Loads player settings over the struct's defaults and stores them back as whole numbers, with the
 * same ranges applied both ways to the volumes and the language.
 */
#include "persistence/PlayerSettings.h"

#include <algorithm>

#include "engine/PreferenceStore.h"

namespace wp {

namespace {

int Read(std::string_view key, int fallback, int low, int high) {
    // A stored 0 counts as a choice: a music volume of 0 stays 0, and only a missing key gives the
    // default 100.
    if (!PreferenceStore::HasKey(key)) return fallback;
    return std::clamp(PreferenceStore::GetInt(key), low, high);
}

}  // namespace

PlayerSettings PlayerSettings::Load() {
    PlayerSettings s;
    s.musicVolume = Read(MUSICVOLUME, s.musicVolume, 0, 100);
    s.effectsVolume = Read(EFFECTSVOLUME, s.effectsVolume, 0, 100);
    s.reducedMotion = Read(REDUCEDMOTION, s.reducedMotion, 0, 1) != 0;
    s.fastSpeed = Read(FASTSPEED, s.fastSpeed, 0, 1) != 0;
    s.highContrast = Read(HIGHCONTRAST, s.highContrast, 0, 1) != 0;
    s.hint = Read(HINT, s.hint, 0, 1) != 0;
    // With 6 choices the top index is 5, so a stored 9 becomes 5, not the default 0.
    s.language = Read(LANGUAGE, s.language, 0, kLanguageChoices - 1);
    return s;
}

void PlayerSettings::Store() const {
    PreferenceStore::SetInt(MUSICVOLUME, std::clamp(musicVolume, 0, 100));
    PreferenceStore::SetInt(EFFECTSVOLUME, std::clamp(effectsVolume, 0, 100));
    PreferenceStore::SetInt(REDUCEDMOTION, reducedMotion);
    PreferenceStore::SetInt(FASTSPEED, fastSpeed);
    PreferenceStore::SetInt(HIGHCONTRAST, highContrast);
    PreferenceStore::SetInt(HINT, hint);
    PreferenceStore::SetInt(LANGUAGE, std::clamp(language, 0, kLanguageChoices - 1));
}

}  // namespace wp
