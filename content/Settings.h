#pragma once

#include <span>
#include <string>
#include <string_view>

#include "persistence/PlayerSettings.h"

namespace wp {

// One setting of the settings card: how scripts name it, its caption, the
// operation of its control, and the field it changes. A volume is a slider
// (0 to 100); a choice steps through its words; every other setting is a switch.
struct SettingRow {
    std::string_view name;
    std::string_view caption;  // the English msgid; shown translated
    std::string_view operation;
    int PlayerSettings::*percent = nullptr;
    bool PlayerSettings::*flag = nullptr;
    std::string_view off = "off", on = "on";  // a switch's two values in words
    int PlayerSettings::*choice = nullptr;
    std::span<const std::string_view> choices = {};  // a choice's values in a script's words
};

std::span<const SettingRow> SettingRows();
const SettingRow* FindSetting(std::string_view name);

int SettingValue(const SettingRow& row, const PlayerSettings& settings);
// "100" for a volume, "on", "off", "fast" ... for a switch, "de" for a choice.
std::string SettingText(const SettingRow& row, const PlayerSettings& settings);
// A value in a script's words ("75", "on", "fast", "1"); false when it is none.
bool ParseSetting(const SettingRow& row, std::string_view text, int& value);
// Keeps the new value and applies it at once: the volumes to what plays, the
// palette to the cats in sight.
void ChangeSetting(const SettingRow& row, int value);

}  // namespace wp
