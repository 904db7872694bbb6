#include <algorithm>

#include "board/BoardLetters.h"
#include "board/BoardScreen.h"
#include "board/CreatMap.h"
#include "engine/Log.h"
#include "persistence/Data.h"
#include "persistence/ModePair.h"
#include "persistence/SaveLoad.h"

namespace wp {

int CreatMap::WirteMap(std::string_view type) {
    for (std::size_t code = 0; code + 1 < kBoardLetters.size(); ++code)
        if (TypeName(kBoardLetters[code].type) == type) return static_cast<int>(code);
    return static_cast<int>(kBoardLetters.size()) - 1;  // anything else is saved as an empty cell
}

void CreatMap::SaveMap() {
    // A tap on a board being played out must not write it back over what
    // its end put in the file.
    if (playingOut_) return;
    Data* data = Data::Instance;
    if (!data) {
        Log::Error("No board record to save into");
        return;
    }
    std::string_view path = ModePairs::PATH.Current();
    // Every cell of the board and the clock are written below; only a record
    // longer than the board has cells the file must give back.
    if (data->CatType.size() > static_cast<std::size_t>(std::max(Row, 0) * std::max(Col, 0)))
        SaveLoad::LoadData(*data, path);
    data->time = TimeGame;
    for (int r = 0; r < Row; ++r) {
        for (int c = 0; c < Col; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * Col + c);
            if (i >= data->CatType.size()) continue;
            const CatItem* cell = catItems.Contains(r, c) ? catItems(r, c) : nullptr;
            const bool gone = !cell || cell->checkCat;
            data->CatType[i] = WirteMap(gone ? "CATEMPTY" : TypeName(cell->cat.typeCat));
        }
    }
    SaveLoad::SaveGame(*data, path);
}

void CreatMap::TakeMove(int points) {
    SaveMap();
    if (!uIGame) return;
    uIGame->BankScore(points);
    bankedLeft_ += points;
}

void CreatMap::CountCat(int points) {
    bankedLeft_ = std::max(0, bankedLeft_ - points);
    if (uIGame) uIGame->ActionAddTextCoin(points / 20);
}

}  // namespace wp
