#pragma once

namespace wp {

class Engine;

// Registers the screens (0 is shown first) and the board's script commands.
void RegisterScreens(Engine& engine);

}  // namespace wp
