#include "content/BoardScript.h"

#include <string>

#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/PoolManager.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace wp {

namespace {

// The pool's kinds in their list order, then the empty cell.
constexpr std::string_view kCodes = "YPBGW";

std::string Lay(const ScriptRunner::Args& rows) {
    CreatMap* board = CreatMap::Instance;
    PoolManager* pools = PoolManager::Instance;
    if (!board || !pools) return "there is no board on this screen";
    if (static_cast<int>(rows.size()) != board->Row) return "set board needs one word per row";
    for (const std::string& row : rows) {
        if (static_cast<int>(row.size()) != board->Col) return "each row needs one letter per column";
        if (row.find_first_not_of("YPBGW.") != std::string::npos)
            return "rows are made of Y, P, B, G, W and .";
    }
    for (int r = 0; r < board->Row; ++r) {
        for (int c = 0; c < board->Col; ++c) {
            CatItem* cell = board->getCat(r, c);
            if (!cell) return "the board is still being dealt";
            Image* img = cell->element().image();
            const std::size_t kind = kCodes.find(rows[r][c]);
            if (kind == std::string_view::npos || kind >= pools->pool.size()) {
                cell->cat.typeCat = CatType::CATEMPTY;
                if (img) img->color = Color::Clear();
                continue;
            }
            const CatType& t = pools->pool[kind].type;
            cell->cat.typeCat = t.typeCat;
            cell->cat.CatNormal = t.CatNormal;
            cell->cat.CatSmile = t.CatSmile;
            if (img) {
                img->sprite = t.CatNormal;
                img->color = Color::White();
            }
        }
    }
    return {};
}

}  // namespace

void RegisterBoardLayoutCommand(Engine& engine) {
    engine.script().Register("set board", Lay);
}

}  // namespace wp
