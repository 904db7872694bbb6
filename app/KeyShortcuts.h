#pragma once

#include <string_view>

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

// The shown button running the operation, if a finger could press it now:
// interactable, its centre on the screen and not covered.
Button* PressableButtonFor(Engine& engine, std::string_view operation);

}  // namespace wp
