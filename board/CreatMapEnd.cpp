#include "board/CreatMap.h"

namespace wp {

bool CreatMap::CheckEndGame() const {
    for (const CatItem* x : catItems) {
        if (!x || x->IsEmpty()) continue;
        for (const CatItem* y : catItems) {
            if (!y || y->cat.typeCat != x->cat.typeCat) continue;
            const int dx = y->cat.idX - x->cat.idX, dy = y->cat.idY - x->cat.idY;
            if ((dy == 0 && (dx == 1 || dx == -1)) || (dx == 0 && (dy == 1 || dy == -1))) return false;
        }
    }
    return true;
}

// The end-of-board check: every column pass ends here. Winning, losing and the
// next level hang off this entry point.
void CreatMap::CheckGameWinOrLose() {}

}  // namespace wp
