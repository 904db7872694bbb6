/*
 * Registers the script command that prints the player's statistics. The handler walks the same row
 * tables as the statistics card and reads the values through their member pointers, so a row added
 * to a table is printed with no change here. Modes come first, then the overall rows, then the
 * items.
 */
#include "content/StatsScript.h"

#include <string>

#include "board/PlayerStats.h"
#include "engine/Engine.h"
#include "home/UIStats.h"

namespace wp {

void RegisterStatsCommands(Engine& engine) {
    Engine* eng = &engine;
    engine.Script().Register("stats", [eng](const ScriptRunner::Args& a) -> std::string {
        if (!a.empty()) return "usage: stats";
        // With no output set there is nowhere to print, so it leaves before loading the record.
        const auto& out = eng->Script().output;
        if (!out) return {};
        auto line = [&out](std::string name, int value) { out(name + " " + std::to_string(value)); };
        const PlayerStats stats = PlayerStats::Load();
        for (std::size_t m = 0; m < UIStats::kModeNames.size(); ++m)
            for (const UIStats::ModeRow& row : UIStats::kModeRows)
                line(std::string(UIStats::kModeNames[m]) + " " + std::string(row.name),
                     stats.modes[m].*row.value);
        for (const UIStats::OverallRow& row : UIStats::kOverallRows)
            line(std::string(row.name), stats.*row.value);
        for (const PlayerStats::ItemKey& item : PlayerStats::kItemKeys)
            line("items " + std::string(item.caption), stats.items[static_cast<std::size_t>(item.id)]);
        return {};
    });
}

}  // namespace wp
