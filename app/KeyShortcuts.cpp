#include "app/KeyShortcuts.h"

#include <array>

#include "engine/Engine.h"

namespace wp {

namespace {

struct Shortcut {
    std::string_view key;
    // In order of preference; the resume button comes before the pause button
    // so a second press undoes the first.
    std::array<std::string_view, 6> operations;
    bool closesWhenNoneShown;
};

constexpr Shortcut kShortcuts[] = {
    {"Escape",
     {"OnClickCloseShop", "OnClickCloseRank", "OnClickCloseButtonSpin", "OnClickCloseStats",
      "OnClickUnPauseGame", "OnClickPauseGame"},
     true},
    {"P", {"OnClickUnPauseGame", "OnClickPauseGame"}, false},
    {"M", {"OnClickButtonSound"}, false},
};

// Whether a finger pressing the button's centre would press that button.
bool Pressable(Engine& engine, Button& button) {
    if (!button.interactable) return false;
    Element& e = button.element();
    Vec2 size = e.RectSize();
    Vec2 centre = e.LocalToRoot().Apply({(0.5f - e.pivot.x) * size.x, (0.5f - e.pivot.y) * size.y});
    // Panels slide away off the screen and may stay active there: out of a finger's reach.
    Vec2 px = engine.RootToScreen(centre);
    if (px.x < 0 || px.y < 0 || px.x > float(engine.ScreenWidth()) || px.y > float(engine.ScreenHeight()))
        return false;
    Element* hit = engine.HitTest(centre);
    return hit && hit->GetComponentInParent<Button>() == &button;
}

}  // namespace

Button* PressableButtonFor(Engine& engine, std::string_view operation) {
    Button* button = engine.FindButtonFor(operation);
    return button && Pressable(engine, *button) ? button : nullptr;
}

bool PressShortcut(Engine& engine, std::string_view key) {
    for (const Shortcut& s : kShortcuts) {
        if (s.key != key) continue;
        bool anyShown = false;
        for (std::string_view op : s.operations) {
            if (op.empty()) continue;
            Button* button = engine.FindButtonFor(op);
            if (!button) continue;
            anyShown = true;
            if (Pressable(engine, *button)) {
                engine.ClickAt(button->element());
                return true;
            }
        }
        return anyShown || !s.closesWhenNoneShown;
    }
    return true;
}

}  // namespace wp
