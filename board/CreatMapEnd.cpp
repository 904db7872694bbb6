#include "board/CreatMap.h"

namespace wp {

// The end of a board: every column pass ends in CheckGameWinOrLose. The rules
// (no move left, won or lost, the next level) arrive with level progression;
// until then a board simply plays on.
bool CreatMap::CheckEndGame() const {
    return false;
}

void CreatMap::CheckGameWinOrLose() {}

}  // namespace wp
