/*
 * Turns keys and controller buttons into taps on the game's buttons or into moves of the board
 * cursor or focus ring. PressKey tries the shortcut table first and passes other known keys to
 * PressPad, which controller buttons reach directly. PressPad lets the board cursor take
 * directions and Confirm while it accepts keys, and otherwise uses the focus ring. The bool from
 * PressKey and PressShortcut says whether the window stays open.
 */
#include "app/KeyShortcuts.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "board/BoardCursor.h"
#include "board/Items.h"
#include "engine/Engine.h"
#include "engine/FocusRing.h"

namespace wp {

namespace {

struct Shortcut {
    std::string_view key;
    // In order of preference; the resume button comes before the pause button
    // so a second press undoes the first.
    std::array<std::string_view, 6> operations;
    // Whether the key closes the window when none of its buttons is found.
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

// Scripts write keys in lower case ("escape"); SDL names them "Escape".
bool SameKey(std::string_view a, std::string_view b) {
    // The four-iterator form compares lengths as well, so a key that merely begins with P does not
    // match. The cast matters because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

const Shortcut* ShortcutFor(std::string_view key) {
    for (const Shortcut& s : kShortcuts)
        if (SameKey(s.key, key)) return &s;
    return nullptr;
}

void Tap(Engine& engine, std::string_view operation) {
    if (Button* b = PressableButtonFor(engine, operation)) engine.ClickAt(b->GetElement());
}

// Arms item i; pressed while it is armed, gives it back. Another armed item is
// given back first, as its own button would.
void ArmItem(Engine& engine, std::size_t i) {
    // Read once, before any tap, since the first tap may change what is armed. With item i armed,
    // that tap gives it back and the second is skipped; asking again would arm it anew.
    const ItemRow* armed = ArmedItem();
    if (armed) Tap(engine, armed->button);
    if (armed != &kItems[i]) Tap(engine, kItems[i].button);
}

void StepItem(Engine& engine, int by) {
    const ItemRow* armed = ArmedItem();
    const int n = static_cast<int>(kItemCount);
    // With nothing armed, the start lies just outside the row, so stepping forward lands on item 0
    // and stepping back on item n - 1. An armed item's id serves as its index in kItems, so ids
    // must follow the row order.
    const int from = armed ? static_cast<int>(armed->id) : (by > 0 ? -1 : n);
    // The extra n keeps the remainder from going negative: with n = 4, stepping back from 0 gives
    // -1, then 3.
    ArmItem(engine, static_cast<std::size_t>(((from + by) % n + n) % n));
}

BoardCursor* BoardTakingKeys() {
    BoardCursor* cursor = BoardCursor::Instance;
    return cursor && cursor->TakesKeys() ? cursor : nullptr;
}

}  // namespace

Button* PressableButtonFor(Engine& engine, std::string_view operation) {
    Button* button = engine.FindButtonFor(operation);
    return button && FingerCanPress(engine, *button) ? button : nullptr;
}

bool PressShortcut(Engine& engine, std::string_view key) {
    const Shortcut* s = ShortcutFor(key);
    // A key without a shortcut leaves the window open and is not noted as input here.
    if (!s) return true;
    engine.NoteInput();
    bool anyShown = false;
    for (std::string_view op : s->operations) {
        // Lists shorter than six leave empty entries at the end of the array.
        if (op.empty()) continue;
        Button* button = engine.FindButtonFor(op);
        if (!button) continue;
        // Noted even if the button is covered or disabled, so Escape then does nothing instead of
        // closing the window.
        anyShown = true;
        if (FingerCanPress(engine, *button)) {
            engine.ClickAt(button->GetElement());
            return true;
        }
    }
    return anyShown || !s->closesWhenNoneShown;
}

bool PressKey(Engine& engine, std::string_view key) {
    if (ShortcutFor(key)) return PressShortcut(engine, key);
    if (auto pad = KeyboardKey(key)) PressPad(engine, *pad);
    return true;
}

bool KnownKey(std::string_view key) {
    return ShortcutFor(key) || KeyboardKey(key);
}

bool PressControllerButton(Engine& engine, std::string_view button) {
    auto pad = ControllerButton(button);
    if (pad) PressPad(engine, *pad);
    return pad.has_value();
}

void PressPad(Engine& engine, PadKey key) {
    engine.NoteInput();
    BoardCursor* cursor = BoardTakingKeys();
    FocusRing* ring = FocusRing::Instance;
    // One of the two shows where the keys are.
    if (cursor && ring) ring->Hide();
    // The ring takes x and y, so the column comes first and the row changes sign: one row on
    // becomes y = -1.
    if (auto step = StepOf(key)) {
        if (cursor)
            cursor->Move(step->row, step->col);
        else if (ring)
            ring->Move({float(step->col), float(-step->row)});
        return;
    }
    switch (key) {
        case PadKey::Confirm:
            if (cursor)
                cursor->Press();
            else if (ring)
                ring->Activate();
            break;
        case PadKey::Back:
            PressShortcut(engine, "Escape");  // a controller never closes the window
            break;
        case PadKey::Pause:
            PressShortcut(engine, "P");
            break;
        case PadKey::PrevItem:
        case PadKey::NextItem:
            StepItem(engine, key == PadKey::NextItem ? 1 : -1);
            break;
        default:
            // Directions have returned already, so this is for the item keys, whose values must be
            // consecutive from Item1. A new PadKey needs its own case, or it would end up here
            // with a wrong index.
            ArmItem(engine, static_cast<std::size_t>(key) - static_cast<std::size_t>(PadKey::Item1));
            break;
    }
}

std::string KeysAt(Engine& engine) {
    if (BoardCursor* cursor = BoardTakingKeys(); cursor && cursor->Shown())
        return "cursor " + std::to_string(cursor->row) + " " + std::to_string(cursor->col);
    if (FocusRing* ring = FocusRing::Instance; ring && ring->Shown())
        if (Button* b = ring->Focused()) return "focus " + b->FirstOperation();
    return "none";
}

}  // namespace wp
