#include "app/ScriptCommands.h"

#include <string>

#include "engine/Engine.h"
#include "home/DailyBoard.h"

namespace wp {

namespace {

// "label x y w h" for a shown element, "label hidden" for a hidden one.
void PrintBox(Engine& engine, const std::string& label, const Element& e) {
    if (engine.script().output) engine.script().output(label + " " + ScreenBox(engine, e));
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
    engine.script().Register("daily", [&engine](const ScriptRunner::Args&) -> std::string {
        if (engine.script().output) engine.script().output(DailyBoard::Describe());
        return {};
    });
}

}  // namespace wp
