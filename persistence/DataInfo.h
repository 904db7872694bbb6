#pragma once

#include <cstdint>
#include <vector>

namespace wp {

class Data;

// Cell codes of a saved board.
enum CellCode : std::int32_t {
    kCodeYellow = 0,
    kCodePurple = 1,
    kCodeBlue = 2,
    kCodeGreen = 3,
    kCodeWhite = 4,
    kCodeEmpty = 5,  // and any code outside 0..4 restores as empty
};

// The record a board file holds. Field names and order are the file format's:
// the serialised class carries the members "CatType" and "time".
struct DataInfo {
    std::vector<std::int32_t> CatType;
    float time = 0;

    DataInfo() = default;
    // A copy; the record never shares the cells of the Data it came from.
    explicit DataInfo(const Data& data);
};

}  // namespace wp
