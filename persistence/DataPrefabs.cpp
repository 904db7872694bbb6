#include "persistence/DataPrefabs.h"

#include <string>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/DataTutorials.h"
#include "persistence/StringData.h"

namespace wp {

namespace {
// Written in this order; "SCOREUSETIME", "DAY" and "WHEEL" start unset and read as 0.
constexpr std::array<PrefValue, 17> kDefaults{{
    {StringData::BOMBITEM, 3},
    {StringData::COIN, 0},
    {StringData::CURRENT, 0},
    {StringData::PAWITEM, 2},
    {StringData::RAINBOWITEM, 2},
    {StringData::RERANGEITEM, 2},
    {StringData::SOUND, 0},
    {StringData::MODE, 0},
    {StringData::SCOREUSE, 0},
    {StringData::HIGHSCORE, 0},
    {StringData::CONTINUE, 0},
    {StringData::HIGHSCORETIME, 0},
    {StringData::NEXT, 0},
    {DataTutorials::BOMB, 0},
    {DataTutorials::EXCHANGE, 0},
    {DataTutorials::CATPAW, 0},
    {DataTutorials::CATRAINBOW, 0},
}};

// Coins, level, best score-mode score and the time-mode running score are
// deliberately left alone so a tester keeps their progress.
constexpr std::array<PrefValue, 10> kTestValues{{
    {StringData::BOMBITEM, 10},
    {StringData::PAWITEM, 10},
    {StringData::RAINBOWITEM, 10},
    {StringData::RERANGEITEM, 10},
    {StringData::HIGHSCORETIME, 0},
    {StringData::SCOREUSE, 0},
    {DataTutorials::BOMB, 0},
    {DataTutorials::EXCHANGE, 0},
    {DataTutorials::CATPAW, 0},
    {DataTutorials::CATRAINBOW, 0},
}};
constexpr std::string_view kNeverNegative[] = {StringData::COIN, StringData::BOMBITEM, StringData::PAWITEM,
                                               StringData::RAINBOWITEM, StringData::RERANGEITEM};
}  // namespace

const std::array<PrefValue, 17>& DataPrefabs::Defaults() {
    return kDefaults;
}
const std::array<PrefValue, 10>& DataPrefabs::TestValues() {
    return kTestValues;
}

void DataPrefabs::Awake() {
    WriteDefaults();
    if (Test) ResetData();
}

void DataPrefabs::WriteDefaults() {
    for (const PrefValue& d : kDefaults)
        if (!PreferenceStore::HasKey(d.key)) PreferenceStore::SetInt(d.key, d.value);
    // Spending checks the balance first, so a negative one only comes from a
    // file someone changed; it would never climb back by play.
    for (std::string_view key : kNeverNegative) {
        if (const int v = PreferenceStore::GetInt(key); v < 0) {
            Log::Error("prefs: " + std::string(key) + " was " + std::to_string(v) + "; set to 0");
            PreferenceStore::SetInt(key, 0);
        }
    }
}

void DataPrefabs::ResetData() {
    for (const PrefValue& v : kTestValues) PreferenceStore::SetInt(v.key, v.value);
}

}  // namespace wp
