#include <algorithm>
#include <utility>

#include "board/BoardScreen.h"
#include "board/CreatMap.h"
#include "engine/Log.h"
#include "persistence/Data.h"
#include "persistence/ModePair.h"
#include "persistence/SaveLoad.h"

namespace wp {

int CreatMap::WirteMap(std::string_view type) {
    static constexpr std::pair<std::string_view, int> kCodes[] = {
        {"CATYELLOW", 0}, {"CATPURPLE", 1}, {"CATBLUE", 2}, {"CATGREEN", 3}, {"CATWHITE", 4},
    };
    for (const auto& [name, code] : kCodes)
        if (name == type) return code;
    return 5;
}

void CreatMap::SaveMap() {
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
