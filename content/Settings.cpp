/*
 * Holds the table of player settings and the functions that read, print, parse and change a value
 * through it. A row's member pointers decide its kind: the functions test choice first, then
 * percent, and take what is left as a flag. ChangeSetting loads the stored settings, changes one
 * field, stores them and then brings the running game into line.
 */
#include "content/Settings.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "audio/Audiomanager.h"
#include "content/CatPalette.h"
#include "content/Language.h"
#include "content/RegisterScreens.h"
#include "engine/Engine.h"
#include "engine/Translations.h"

namespace wp {

namespace {

// "system" first: the stored 0 follows the system's locale.
constexpr std::string_view kLanguageWords[] = {"system", "en", "de", "fr", "es", "pt_BR"};
// A word's position is the stored value, \"de\" being 2, so the words and the number of choices
// must grow together.
static_assert(std::size(kLanguageWords) == PlayerSettings::kLanguageChoices);

constexpr SettingRow kRows[] = {
    {"music", TrNoop("MUSIC"), "OnSlideMusicVolume", &PlayerSettings::musicVolume},
    {"effects", TrNoop("EFFECTS"), "OnSlideEffectsVolume", &PlayerSettings::effectsVolume},
    {"reduced_motion", TrNoop("REDUCED MOTION"), "OnClickSettingReducedMotion", nullptr,
     &PlayerSettings::reducedMotion},
    {"speed", TrNoop("FAST SPEED"), "OnClickSettingFastSpeed", nullptr, &PlayerSettings::fastSpeed, "normal",
     "fast"},
    {"high_contrast", TrNoop("HIGH-CONTRAST CATS"), "OnClickSettingHighContrast", nullptr,
     &PlayerSettings::highContrast},
    {"hint", TrNoop("HINT"), "OnClickSettingHint", nullptr, &PlayerSettings::hint},
    {"language", TrNoop("LANGUAGE"), "OnClickSettingLanguage", nullptr, nullptr, "off", "on",
     &PlayerSettings::language, kLanguageWords},
};

}  // namespace

std::span<const SettingRow> SettingRows() {
    return kRows;
}

// The row lies in a static table, so callers may keep the pointer; an unknown name gives null.
const SettingRow* FindSetting(std::string_view name) {
    for (const SettingRow& row : kRows)
        if (row.name == name) return &row;
    return nullptr;
}

int SettingValue(const SettingRow& row, const PlayerSettings& settings) {
    if (row.choice) return settings.*row.choice;
    return row.percent ? settings.*row.percent : int(settings.*row.flag);
}

std::string SettingText(const SettingRow& row, const PlayerSettings& settings) {
    // The index is unchecked here: the stored choice must lie within the row's words, the range
    // ChangeSetting clamps to.
    if (row.choice) return std::string(row.choices[settings.*row.choice]);
    if (row.percent) return std::to_string(settings.*row.percent);
    return std::string(settings.*row.flag ? row.on : row.off);
}

bool ParseSetting(const SettingRow& row, std::string_view text, int& value) {
    if (row.choice) {
        for (std::size_t i = 0; i < row.choices.size(); ++i)
            if (row.choices[i] == text) return value = static_cast<int>(i), true;
        return false;
    }
    if (!row.percent) {
        struct Word {
            std::string_view text;
            int value;
        };
        // The row's own words come first, then the general ones, so for speed \"fast\", \"on\",
        // \"true\" and \"1\" all give 1.
        const Word words[] = {{row.on, 1}, {row.off, 0}, {"on", 1}, {"off", 0},
                              {"true", 1}, {"false", 0}, {"1", 1},  {"0", 0}};
        for (const Word& w : words)
            if (w.text == text) return value = w.value, true;
        return false;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: \"75%\" stops at the sign and fails. \"101\" fails on
    // range but has already been written to value, so use value only after true.
    return ec == std::errc{} && end == text.data() + text.size() && value >= 0 && value <= 100;
}

void ChangeSetting(const SettingRow& row, int value) {
    PlayerSettings settings = PlayerSettings::Load();
    if (row.choice)
        settings.*row.choice = std::clamp(value, 0, static_cast<int>(row.choices.size()) - 1);
    else if (row.percent)
        settings.*row.percent = std::clamp(value, 0, 100);
    else
        settings.*row.flag = value != 0;
    // Stored before anything is applied, because ApplyReducedMotion and ApplyLanguage load the
    // settings again and would otherwise see the old value.
    settings.Store();
    Audiomanager::CheckSourceAudio();
    if (row.flag == &PlayerSettings::highContrast) CatPalette::Apply();
    // Reduced motion holds from the next tween on, not from the next screen.
    if (row.flag == &PlayerSettings::reducedMotion && Engine::Instance()) ApplyReducedMotion(*Engine::Instance());
    // Without an engine there is nothing to relabel, and the choice is only stored.
    if (row.choice == &PlayerSettings::language && Engine::Instance()) ApplyLanguage(*Engine::Instance());
}

}  // namespace wp
