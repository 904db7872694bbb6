#include "content/RegisterScreens.h"

#include <charconv>
#include <string>

#include "board/CreatMap.h"
#include "content/BoardScript.h"
#include "content/GameScreen.h"
#include "content/HomeScreen.h"
#include "engine/Engine.h"

namespace wp {

void RegisterScreens(Engine& engine) {
    engine.RegisterScreen(0, [](Engine& e, Element& root) { BuildHomeScreen(e, root, CurrentHomeServices()); });
    engine.RegisterScreen(1, [](Engine& e, Element& root) { BuildGameScreen(e, root); });
    RegisterBoardCommands(engine);
    RegisterBoardLayoutCommand(engine);
}

namespace {

char CellChar(const CatItem* cell) {
    if (!cell) return '?';
    // A cat of the move being played is already banked and saved as gone,
    // though it waits its turn to pop: it is no longer there to be tapped.
    if (cell->checkCat) return '.';
    switch (cell->cat.typeCat) {
        case CatType::CATYELLOW:
            return 'Y';
        case CatType::CATPURPLE:
            return 'P';
        case CatType::CATBLUE:
            return 'B';
        case CatType::CATGREEN:
            return 'G';
        case CatType::CATWHITE:
            return 'W';
        case CatType::CATRAINBOW:
            return 'R';
        case CatType::CATEMPTY:
            return '.';
    }
    return '?';
}

bool ParseIndex(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

void RegisterBoardCommands(Engine& engine) {
    ScriptRunner& script = engine.script();
    Engine* eng = &engine;
    script.Register("tap", [eng](const ScriptRunner::Args& a) -> std::string {
        if (a.size() != 2) return "usage: tap ROW COL";
        int row = 0, col = 0;
        if (!ParseIndex(a[0], row) || !ParseIndex(a[1], col)) return "tap needs two whole numbers";
        CreatMap* board = CreatMap::Instance;
        if (!board) return "there is no board on this screen";
        CatItem* cell = board->getCat(row, col);
        if (!cell) return "no cell at " + a[0] + " " + a[1];
        // The same path a finger takes: a press and a release at the cell's centre.
        Vec2 at = cell->element().position().xy();
        eng->PointerDown(at);
        eng->PointerUp(at);
        return {};
    });
    script.Register("dump board", [eng](const ScriptRunner::Args&) -> std::string {
        CreatMap* board = CreatMap::Instance;
        if (!board) return "there is no board on this screen";
        for (int r = 0; r < board->Row; ++r) {
            std::string line;
            for (int c = 0; c < board->Col; ++c) line += CellChar(board->getCat(r, c));
            if (eng->script().output) eng->script().output(line);
        }
        return {};
    });
}

}  // namespace wp
