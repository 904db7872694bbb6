#pragma once

namespace wp {

class Engine;

// Registers the screens (0 is shown first) and the board's script commands.
void RegisterScreens(Engine& engine);
// "tap ROW COL" and "dump board".
void RegisterBoardCommands(Engine& engine);

}  // namespace wp
