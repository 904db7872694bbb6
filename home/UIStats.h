#pragma once

#include <array>
#include <string_view>

#include "board/PlayerStats.h"
#include "engine/Behaviour.h"
#include "engine/Translations.h"

namespace wp {

class Element;
class UIHome;

// The statistics card of the home screen. It reads the record each time it
// opens, so it shows what the last game counted.
class UIStats : public Behaviour {
  public:
    // What the card lists, in its order; `name` is how the stats script command says it.
    struct ModeRow {
        std::string_view name;
        std::string_view caption;
        int PlayerStats::Mode::*value;
    };
    static constexpr std::array<ModeRow, 5> kModeRows = {{
        {"games", TrNoop("Games played"), &PlayerStats::Mode::games},
        {"won", TrNoop("Levels won"), &PlayerStats::Mode::won},
        {"lost", TrNoop("Levels lost"), &PlayerStats::Mode::lost},
        {"best", TrNoop("Best score"), &PlayerStats::Mode::best},
        {"level", TrNoop("Highest level"), &PlayerStats::Mode::level},
    }};
    static constexpr std::array<std::string_view, 2> kModeNames = {"classic", "time"};
    struct OverallRow {
        std::string_view name;
        std::string_view caption;
        int PlayerStats::*value;
    };
    static constexpr std::array<OverallRow, 4> kOverallRows = {{
        {"biggest_group", TrNoop("Biggest group"), &PlayerStats::biggestGroup},
        {"cats", TrNoop("Cats popped"), &PlayerStats::cats},
        {"coins", TrNoop("Coins earned"), &PlayerStats::coins},
        {"best_run", TrNoop("Most levels won in a row"), &PlayerStats::bestRun},
    }};

    // Wired by the scene.
    UIHome* home = nullptr;    // opens and closes the panel as it does its own
    Element* panel = nullptr;  // its first child is the card
    std::array<std::array<Element*, kModeRows.size()>, 2> modeValues{};
    std::array<Element*, kOverallRows.size()> overallValues{};
    std::array<Element*, kItemCount> itemValues{};  // in the order of kItems

    void OnClickButtonStats();
    void OnClickCloseStats();
    void Show();
};

}  // namespace wp
