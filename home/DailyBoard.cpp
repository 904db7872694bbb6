/*
 * Opens today's daily board, or reports on it, from the installed calendar and the stored
 * attempts. Today gives the date key that Start and Describe work from, with 0 meaning no usable
 * date. Start lets DailyPlay::Begin choose between resuming and a fresh deal, and passes that
 * choice to the game screen through CONTINUE.
 */
#include "home/DailyBoard.h"

#include "board/HintGate.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "home/LocalDate.h"
#include "persistence/DailyPlay.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveLoad.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

// Without a SaveFiles there is nothing to resume, so this counts as no saved board.
bool SavedBoardExists() {
    SaveFiles* files = SaveFiles::Get();
    return files && files->Exists(SaveLoad::FilePath(DailyPlay::Path));
}

}  // namespace

int DailyBoard::Today() {
    LocalDate* date = LocalDate::Current();
    if (!date) return 0;
    const LocalDate::Day d = date->Today();
    if (d.year <= 0 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return 0;
    return d.Key();
}

bool DailyBoard::Start() {
    const int today = Today();
    if (today == 0) {
        Log::Error("Daily board: the calendar gives no full date; the daily board stays closed");
        return false;
    }
    // Begin must run before RankedInPlay is asked, since it sets up the attempt that the hint gate
    // is judged on.
    const bool resume = DailyPlay::Begin(today, SavedBoardExists());
    PreferenceStore::SetInt(StringData::CONTINUE, resume ? 1 : 0);
    // No hint helps a ranked attempt.
    HintGate::allowed = !DailyPlay::RankedInPlay();
    return true;
}

std::string DailyBoard::Describe() {
    const int today = Today();
    if (today == 0) return "daily no-date";
    return "daily " + std::to_string(today) + (DailyPlay::Played(today) ? " played" : " not-played") +
           " best " + std::to_string(PreferenceStore::GetInt(DailyPlay::BestKey(today))) + " seed " +
           std::to_string(DailyPlay::Seed(today));
}

}  // namespace wp
