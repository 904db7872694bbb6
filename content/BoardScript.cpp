/*
 * Registers the script commands that tap, print, lay and locate board cells. Each handler looks
 * the board up through CreatMap::Instance when it runs, so commands can be registered before a
 * board exists. A handler returns an empty string on success and the error text otherwise, while
 * printed results go through the script's output callback when one is set.
 */
#include "content/BoardScript.h"

#include <charconv>
#include <string>

#include "board/BoardLetters.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace wp {

namespace {

using Args = ScriptRunner::Args;

// The whole word must be a number: "12" parses, while "3x" stops early and fails. "-1" does parse,
// so range checking is left to getCat.
bool ParseIndex(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// The cell a "ROW COL" pair names, or the error to give.
std::string FindCell(const Args& a, std::string_view usage, std::string_view notNumbers, CatItem*& cell) {
    int row = 0, col = 0;
    if (a.size() != 2) return std::string(usage);
    if (!ParseIndex(a[0], row) || !ParseIndex(a[1], col)) return std::string(notNumbers);
    CreatMap* board = CreatMap::Instance;
    if (!board) return "there is no board on this screen";
    cell = board->getCat(row, col);
    if (!cell) return "no cell at " + a[0] + " " + a[1];
    return {};
}

// A missing cell prints as '?', which keeps the later columns of the row aligned.
char CellChar(const CatItem* cell) {
    if (!cell) return '?';
    // A cat of the move being played is already banked and saved as gone,
    // though it waits its turn to pop: it is no longer there to be tapped.
    return cell->checkCat ? '.' : LetterOf(cell->cat.typeCat);
}

std::string Lay(const Args& rows) {
    CreatMap* board = CreatMap::Instance;
    if (!board) return "there is no board on this screen";
    // The words are all checked before the first cell is laid, so a wrong length or letter leaves
    // the board unchanged.
    if (static_cast<int>(rows.size()) != board->Row) return "set board needs one word per row";
    for (const std::string& row : rows) {
        if (static_cast<int>(row.size()) != board->Col) return "each row needs one letter per column";
        if (row.find_first_not_of(kCellLetters) != std::string::npos)
            return "rows are made of Y, P, B, G, W and .";
    }
    for (int r = 0; r < board->Row; ++r) {
        for (int c = 0; c < board->Col; ++c) {
            CatItem* cell = board->getCat(r, c);
            if (!cell) return "the board is still being dealt";
            LayCell(*cell, rows[r][c]);
        }
    }
    return {};
}

}  // namespace

void RegisterBoardCommands(Engine& engine) {
    ScriptRunner& script = engine.Script();
    // The handlers keep this pointer, so the engine must outlive its registered commands.
    Engine* eng = &engine;
    script.Register("tap", [eng](const Args& a) -> std::string {
        CatItem* cell = nullptr;
        if (std::string error = FindCell(a, "usage: tap ROW COL", "tap needs two whole numbers", cell);
            !error.empty())
            return error;
        // The same path a finger takes: a press and a release at the cell's centre.
        Vec2 at = cell->GetElement().Position().XY();
        // Both events use the position read beforehand, so the release lands where the press did
        // even if the press moves the cell.
        eng->PointerDown(at);
        eng->PointerUp(at);
        return {};
    });
    script.Register("dump board", [eng](const Args&) -> std::string {
        CreatMap* board = CreatMap::Instance;
        if (!board) return "there is no board on this screen";
        for (int r = 0; r < board->Row; ++r) {
            std::string line;
            for (int c = 0; c < board->Col; ++c) line += CellChar(board->getCat(r, c));
            if (eng->Script().output) eng->Script().output(line);
        }
        return {};
    });
    script.Register("set board", Lay);
    script.Register("where cell", [eng](const Args& a) -> std::string {
        CatItem* cell = nullptr;
        if (std::string error = FindCell(a, "usage: where cell ROW COL", "usage: where cell ROW COL", cell);
            !error.empty())
            return error;
        if (eng->Script().output)
            eng->Script().output("cell " + a[0] + " " + a[1] + " " + ScreenBox(*eng, cell->GetElement()));
        return {};
    });
}

}  // namespace wp
