#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/DataInfo.h"

namespace wp {

class Data;

// Moves a board between Data and its file in the data folder.
class SaveLoad {
  public:
    // A board file is about 600 bytes; anything past this is not one of ours.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // The data folder path followed directly by the name. The folder path
    // ends with a separator, so this lands inside the folder.
    static std::string FilePath(std::string_view name);

    // Hands the board to the save files to replace the file's content with.
    // True when they took it: written, or on its way when the writer works
    // in the background. False (and an error line) when it did not, in which
    // case the old file is left whole; so is it after a later failure, which
    // FinishWrites logs.
    static bool SaveGame(const Data& _data, std::string_view _s);
    // Waits until every board handed over is on the disk, and logs those
    // that could not be written. The frame loop calls it once per frame,
    // before the preference commit: no counter reaches the disk ahead of the
    // board it was scored on. True when a board was handed over since the
    // last call: the frame's counters then go to the disk with it.
    static bool FinishWrites();
    // The record in the file, or nothing for a missing file or anything that
    // is not a DataInfo.
    static std::optional<DataInfo> LoadGame(std::string_view _s);
    // Copies the file's record into data and gives it, or gives nothing and
    // leaves data as it was.
    static Data* LoadData(Data& data, std::string_view _path);
};

}  // namespace wp
