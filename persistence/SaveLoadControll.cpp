/*
 * Makes sure both modes have a loadable board file and deals new boards on reset. Everything goes
 * through the one shared Data: a board is dealt into it, then saved from it. Creating or resetting
 * a file therefore replaces the board in memory too.
 */
#include "persistence/SaveLoadControll.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "persistence/Data.h"
#include "persistence/DataInfo.h"
#include "persistence/SaveLoad.h"
#include "persistence/StringData.h"

namespace wp {

void SaveLoadControll::Awake() {
    if (Instance && Instance != this) {
        GetEngine().Destroy(GetElement());
        return;
    }
    Instance = this;
    EnsureFile(StringData::Path);
    EnsureFile(StringData::PathTime);
}

void SaveLoadControll::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the surviving instance.
    if (Instance == this) Instance = nullptr;
}

void SaveLoadControll::EnsureFile(std::string_view name) {
    if (SaveLoad::LoadGame(name)) return;
    Data* data = Data::Instance;
    if (!data) {
        Log::Error("No board data to create " + std::string(name) + " from");
        return;
    }
    // Overwrites the live board and clock; when both files are created, Data ends up holding the
    // time-mode board.
    data->time = 0;
    FreshBoard(*data);
    SaveLoad::SaveGame(*data, name);
}

void SaveLoadControll::FreshBoard(Data& data) {
    for (auto& code : data.CatType) code = Random::Range(kCodeYellow, kCodeWhite);
}

void SaveLoadControll::ResetDataScore() {
    if (!Data::Instance) {
        Log::Error("No board data to reset " + std::string(StringData::Path) + " with");
        return;
    }
    Data& data = *Data::Instance;
    data.time = 0;
    FreshBoard(data);
    SaveLoad::SaveGame(data, StringData::Path);
    // Reads back what the file now holds: if the save failed, an older readable record replaces
    // the fresh board and clock in Data.
    SaveLoad::LoadData(data, StringData::Path);
}

void SaveLoadControll::ResetDataTime() {
    if (!Data::Instance) {
        Log::Error("No board data to reset " + std::string(StringData::PathTime) + " with");
        return;
    }
    Data& data = *Data::Instance;
    // The clock is saved as it stands, so callers set Data's time first.
    FreshBoard(data);
    SaveLoad::SaveGame(data, StringData::PathTime);
    SaveLoad::LoadData(data, StringData::PathTime);
}

}  // namespace wp
