/*
 * Fills the statistics card from a freshly loaded record on each opening and leaves the panel's
 * animation to UIHome.
 */
#include "home/UIStats.h"

#include <string>

#include "audio/Audiomanager.h"
#include "engine/Element.h"
#include "home/UIHome.h"

namespace wp {

namespace {

void SetNumber(Element* label, int value) {
    if (label && label->GetText()) label->GetText()->text = std::to_string(value);
}

}  // namespace

void UIStats::OnClickButtonStats() {
    Audiomanager::PlayClickButtonSoundClick();
    // Filled before the panel opens, so it does not slide in with old numbers.
    Show();
    if (home && panel) home->AnimationOpenPanel(*panel);
}

void UIStats::OnClickCloseStats() {
    Audiomanager::PlayClickButtonSoundClick();
    if (home && panel) home->AnimationClosePanel(*panel);
}

void UIStats::Show() {
    // Loaded once, so the whole card comes from one reading. The tables hold member pointers: mode
    // 0, row 3 reads stats.modes[0].best, and reordering a table changes which label gets which
    // number.
    const PlayerStats stats = PlayerStats::Load();
    for (std::size_t mode = 0; mode < modeValues.size(); ++mode)
        for (std::size_t row = 0; row < kModeRows.size(); ++row)
            SetNumber(modeValues[mode][row], stats.modes[mode].*kModeRows[row].value);
    for (std::size_t row = 0; row < kOverallRows.size(); ++row)
        SetNumber(overallValues[row], stats.*kOverallRows[row].value);
    for (std::size_t item = 0; item < itemValues.size(); ++item)
        SetNumber(itemValues[item], stats.items[item]);
}

}  // namespace wp
