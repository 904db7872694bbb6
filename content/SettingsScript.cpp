/*
 * Adds two script commands: one prints each setting, the other changes one by name. A request
 * passes through FindSetting and ParseSetting before ChangeSetting, so a bad name or value changes
 * nothing and returns a message; success returns an empty string.
 */
#include "content/SettingsScript.h"

#include <string>

#include "content/Settings.h"
#include "engine/Engine.h"

namespace wp {

namespace {

using Args = ScriptRunner::Args;

void Print(Engine& engine, const SettingRow& row) {
    // The output callback may be unset, in which case nothing is printed.
    if (engine.Script().output)
        engine.Script().output("settings " + std::string(row.name) + " " +
                               SettingText(row, PlayerSettings::Load()));
}

std::string Names() {
    std::string names;
    for (const SettingRow& row : SettingRows()) names += (names.empty() ? "" : ", ") + std::string(row.name);
    return names;
}

std::string Words(std::span<const std::string_view> words) {
    std::string text;
    // The last word gets \" or \", those between a comma: \"system, en, de, fr, es or pt_BR\".
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + std::string(words[i]);
    return text;
}

}  // namespace

void RegisterSettingsCommands(Engine& engine) {
    Engine* eng = &engine;
    engine.Script().Register("settings", [eng](const Args& a) -> std::string {
        if (!a.empty()) return "usage: settings, or settings set NAME VALUE";
        for (const SettingRow& row : SettingRows()) Print(*eng, row);
        return {};
    });
    engine.Script().Register("settings set", [eng](const Args& a) -> std::string {
        if (a.size() != 2) return "usage: settings set NAME VALUE";
        const SettingRow* row = FindSetting(a[0]);
        if (!row) return "no setting '" + a[0] + "'; the settings are " + Names();
        int value = 0;
        // A volume of 101 is refused here, not clamped to 100 as ChangeSetting would do.
        if (!ParseSetting(*row, a[1], value))
            return row->choice ? "'" + a[0] + "' is " + Words(row->choices)
                   : row->percent
                       ? "a volume is a whole number from 0 to 100"
                       : "'" + a[0] + "' is " + std::string(row->on) + " or " + std::string(row->off);
        ChangeSetting(*row, value);
        // Print loads the settings again, so the line shows the value as stored.
        Print(*eng, *row);
        return {};
    });
}

}  // namespace wp
