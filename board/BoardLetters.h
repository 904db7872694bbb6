#pragma once

#include <array>
#include <string_view>

#include "board/CatType.h"
#include "persistence/DataInfo.h"

namespace wp {

class CatItem;

// The board's letter code, one letter a cell, as scripts, tests and the save
// tool write a board: the pool's kinds in their list order, then the empty
// cell. A row's place in the table is also the cell's code in a saved board.
struct BoardLetter {
    char letter;
    CatType::Type type;
    int pool;  // index in the pool's list; -1 for the empty cell
};

inline constexpr std::array<BoardLetter, 6> kBoardLetters = {{
    {'Y', CatType::CATYELLOW, 0},
    {'P', CatType::CATPURPLE, 1},
    {'B', CatType::CATBLUE, 2},
    {'G', CatType::CATGREEN, 3},
    {'W', CatType::CATWHITE, 4},
    {'.', CatType::CATEMPTY, -1},
}};

inline constexpr std::string_view kCellLetters = "YPBGW.";

constexpr bool LettersMatchCodes() {
    if (kCellLetters.size() != kBoardLetters.size()) return false;
    for (std::size_t i = 0; i < kBoardLetters.size(); ++i)
        if (kCellLetters[i] != kBoardLetters[i].letter) return false;
    return true;
}
static_assert(LettersMatchCodes() && kBoardLetters.back().type == CatType::CATEMPTY &&
              kBoardLetters.size() - 1 == kCodeEmpty);

// The code of a letter, or null.
const BoardLetter* LetterCode(char letter);
// The letter of a kind; '?' for one the code has none for.
char LetterOf(CatType::Type type);
// Lays the letter's cat (or an empty cell) on the cell, faces and colour
// included; a kind the pool lacks leaves the cell empty. False for a letter
// outside the code.
bool LayCell(CatItem& cell, char letter);

}  // namespace wp
