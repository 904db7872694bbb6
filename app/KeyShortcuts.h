#pragma once

#include <string>
#include <string_view>

#include "engine/PadKeys.h"

namespace wp {

class Button;
class Engine;

// Desktop keys as a finger on the game's own buttons: a key presses the first
// button of its list that a finger could press now (shown, interactable, not
// covered), through the same pointer path a tap takes.
//   Escape  closes an open shop, leaderboard or wheel panel, else resumes or
//           pauses the game; with none of those buttons on screen (the home
//           screen) it closes the window.
//   P       pauses or resumes.
//   M       the sound switch.
// Returns false when the window should close.
bool PressShortcut(Engine& engine, std::string_view key);

// Every key the game knows (SDL's key name): the shortcuts above, and the
// moves of PressPad: arrows, Return / Space, 1-4. False: close the window.
bool PressKey(Engine& engine, std::string_view key);
bool KnownKey(std::string_view key);
// A controller button (SDL's name: "a", "dpup", "start", ...); false when it has no move.
bool PressControllerButton(Engine& engine, std::string_view button);

// The move itself. On the board, with nothing over it, the directions move
// the board cursor and Confirm pops the group under it; anywhere else they
// move the focus ring over the buttons and Confirm presses the one it is on.
// Back is Escape without closing the window, Pause is P, the item keys arm
// an item (pressed again, give it back) and the shoulders step through them.
void PressPad(Engine& engine, PadKey key);

// Where the keys are now: "cursor ROW COL", "focus OPERATION" or "none".
std::string KeysAt(Engine& engine);

// The shown button running the operation, if a finger could press it now:
// interactable, its centre on the screen and not covered.
Button* PressableButtonFor(Engine& engine, std::string_view operation);

}  // namespace wp
