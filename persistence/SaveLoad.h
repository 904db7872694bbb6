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

    // Replaces the file's content with the board; false (and an error line)
    // if it could not, in which case the old file is left whole.
    static bool SaveGame(const Data& _data, std::string_view _s);
    // The record in the file, or nothing for a missing file or anything that
    // is not a DataInfo.
    static std::optional<DataInfo> LoadGame(std::string_view _s);
    // Copies the file's record into data and gives it, or gives nothing and
    // leaves data as it was.
    static Data* LoadData(Data& data, std::string_view _path);
};

}  // namespace wp
