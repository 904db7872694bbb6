#include "app/ScriptCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "board/CreatMap.h"
#include "engine/Engine.h"

namespace wp {

namespace {

// "label x y w h" for a shown element, "label hidden" for a hidden one.
void PrintBox(Engine& engine, const std::string& label, const Element& e) {
    std::string line = label;
    if (!e.activeInHierarchy()) {
        line += " hidden";
    } else {
        // The bounding box of the four corners, so scaled and turned elements fit.
        Vec2 size = e.RectSize();
        Affine toRoot = e.LocalToRoot();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (float fx : {0.f, 1.f})
            for (float fy : {0.f, 1.f}) {
                Vec2 local{(fx - e.pivot.x) * size.x, (fy - e.pivot.y) * size.y};
                Vec2 px = engine.RootToScreen(toRoot.Apply(local));
                x0 = std::min(x0, px.x), x1 = std::max(x1, px.x);
                y0 = std::min(y0, px.y), y1 = std::max(y1, px.y);
            }
        for (float v : {x0, y0, x1 - x0, y1 - y0}) {
            line += ' ';
            line += std::to_string(std::lround(v));
        }
    }
    if (engine.script().output) engine.script().output(line);
}

std::string WhereCell(Engine& engine, const ScriptRunner::Args& a) {
    int row = 0, col = 0;
    auto number = [](const std::string& s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size();
    };
    if (a.size() != 2 || !number(a[0], row) || !number(a[1], col)) return "usage: where cell ROW COL";
    CreatMap* board = CreatMap::Instance;
    if (!board) return "there is no board on this screen";
    CatItem* cell = board->getCat(row, col);
    if (!cell) return "no cell at " + a[0] + " " + a[1];
    PrintBox(engine, "cell " + a[0] + " " + a[1], cell->element());
    return {};
}

std::string Where(Engine& engine, const ScriptRunner::Args& a) {
    if (a.size() != 1) return "usage: where NAME";
    // Like click: a button by the operation it runs, else an element by name.
    Element* e = nullptr;
    if (Button* b = engine.FindButtonFor(a[0])) e = &b->element();
    if (!e) e = engine.FindByName(a[0]);
    if (!e) return "no button runs '" + a[0] + "' and no element has that name";
    PrintBox(engine, a[0], *e);
    return {};
}

}  // namespace

void RegisterAppCommands(Engine& engine) {
    engine.script().Register("where", [&engine](const ScriptRunner::Args& a) { return Where(engine, a); });
    engine.script().Register("where cell",
                             [&engine](const ScriptRunner::Args& a) { return WhereCell(engine, a); });
}

}  // namespace wp
