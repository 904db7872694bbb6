#pragma once

#include <string_view>

namespace wp {

// The comfort settings a player picks in the settings panel, kept in the
// preference store. Their keys carry a "wp." prefix so they can never clash
// with the game's own keys; DeleteAll clears them with the rest.
struct PlayerSettings {
    static constexpr std::string_view MUSICVOLUME = "wp.music_volume";      // 0-100 %
    static constexpr std::string_view EFFECTSVOLUME = "wp.effects_volume";  // 0-100 %
    static constexpr std::string_view REDUCEDMOTION = "wp.reduced_motion";
    static constexpr std::string_view FASTSPEED = "wp.fast_speed";
    static constexpr std::string_view HIGHCONTRAST = "wp.high_contrast";
    static constexpr std::string_view HINT = "wp.hint";
    // The store keeps whole numbers: 0 follows the system, n the nth shipped language.
    static constexpr std::string_view LANGUAGE = "wp.language";

    int musicVolume = 100;
    int effectsVolume = 100;
    bool reducedMotion = false;
    bool fastSpeed = false;  // pops, falls and slides 1.5x faster; the time mode's clock is unchanged
    bool highContrast = false;
    bool hint = true;
    int language = 0;

    static constexpr int kLanguageChoices = 6;  // the system's, then English and four translations

    // Missing keys read as the defaults above; out-of-range values are clamped.
    static PlayerSettings Load();
    void Store() const;
};

}  // namespace wp
