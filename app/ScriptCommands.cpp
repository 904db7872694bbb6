#include "app/ScriptCommands.h"

#include <string>

#include "app/KeyShortcuts.h"
#include "engine/Engine.h"
#include "home/DailyBoard.h"

namespace wp {

namespace {

// "label x y w h" for a shown element, "label hidden" for a hidden one.
void PrintBox(Engine& engine, const std::string& label, const Element& e) {
    if (engine.Script().output) engine.Script().output(label + " " + ScreenBox(engine, e));
}

std::string Where(Engine& engine, const ScriptRunner::Args& a) {
    if (a.size() != 1) return "usage: where NAME";
    // Like click: a button by the operation it runs, else an element by name.
    Element* e = nullptr;
    if (Button* b = engine.FindButtonFor(a[0])) e = &b->GetElement();
    if (!e) e = engine.FindByName(a[0]);
    if (!e) return "no button runs '" + a[0] + "' and no element has that name";
    PrintBox(engine, a[0], *e);
    return {};
}

// A key or a controller button, as the player presses it; prints where the keys are then.
std::string Press(Engine& engine, const ScriptRunner::Args& a, bool controller) {
    if (a.size() != 1) return controller ? "usage: button NAME" : "usage: key NAME";
    const bool known = controller ? ControllerButton(a[0]).has_value() : KnownKey(a[0]);
    if (!known)
        return controller
                   ? "button needs a, b, start, dpup, dpdown, dpleft, dpright, leftshoulder or rightshoulder"
                   : "key needs up, down, left, right, enter, space, escape, p, m or 1 to 4";
    if (controller)
        PressControllerButton(engine, a[0]);
    else
        PressKey(engine, a[0]);  // a script never closes the window
    if (engine.Script().output) engine.Script().output(KeysAt(engine));
    return {};
}

}  // namespace

void RegisterAppCommands(Engine& engine) {
    engine.Script().Register("where", [&engine](const ScriptRunner::Args& a) { return Where(engine, a); });
    engine.Script().Register("daily", [&engine](const ScriptRunner::Args&) -> std::string {
        if (engine.Script().output) engine.Script().output(DailyBoard::Describe());
        return {};
    });
    engine.Script().Register("key",
                             [&engine](const ScriptRunner::Args& a) { return Press(engine, a, false); });
    engine.Script().Register("keys", [&engine](const ScriptRunner::Args& a) -> std::string {
        if (!a.empty()) return "usage: keys";
        if (engine.Script().output) engine.Script().output(KeysAt(engine));
        return {};
    });
    engine.Script().Register("button",
                             [&engine](const ScriptRunner::Args& a) { return Press(engine, a, true); });
}

}  // namespace wp
