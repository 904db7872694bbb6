#include "app/KeyShortcuts.h"

#include <array>

#include "engine/Engine.h"

namespace wp {

namespace {

struct Shortcut {
    std::string_view key;
    // In order of preference; the resume button comes before the pause button
    // so a second press undoes the first.
    std::array<std::string_view, 5> operations;
    bool closesWhenNoneShown;
};

constexpr Shortcut kShortcuts[] = {
    {"Escape",
     {"OnClickCloseShop", "OnClickCloseRank", "OnClickCloseButtonSpin", "OnClickUnPauseGame", "OnClickPauseGame"},
     true},
    {"P", {"OnClickUnPauseGame", "OnClickPauseGame"}, false},
    {"M", {"OnClickButtonSound"}, false},
};

// The button a finger would press at its centre, if it is that button.
bool Pressable(Engine& engine, Button& button) {
    if (!button.interactable) return false;
    Element& e = button.element();
    Vec2 size = e.RectSize();
    Vec2 centre = e.LocalToRoot().Apply({(0.5f - e.pivot.x) * size.x, (0.5f - e.pivot.y) * size.y});
    Element* hit = engine.HitTest(centre);
    return hit && hit->GetComponentInParent<Button>() == &button;
}

}  // namespace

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
