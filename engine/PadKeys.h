#pragma once

#include <optional>
#include <string_view>

namespace wp {

// What a key or a controller button asks of the game, whatever device it came from.
enum class PadKey {
    Up,
    Down,
    Left,
    Right,
    Confirm,
    Back,
    Pause,
    Item1,
    Item2,
    Item3,
    Item4,
    PrevItem,
    NextItem
};

// A keyboard key by its name ("Up", "Return", "Space", "Escape", "1"), in any case;
// "enter" is Return. Keys the game gives no move to have none.
std::optional<PadKey> KeyboardKey(std::string_view name);
// A controller button by its SDL name ("a", "b", "start", "dpup", "leftshoulder").
std::optional<PadKey> ControllerButton(std::string_view name);

// The grid step of a direction: rows grow downwards.
struct GridStep {
    int row = 0, col = 0;
};
std::optional<GridStep> StepOf(PadKey key);

}  // namespace wp
