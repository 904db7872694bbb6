#pragma once

namespace wp {

class Engine;

// Registers the screens (0 is shown first) and the board's script commands.
void RegisterScreens(Engine& engine);
// Reads the player's reduced-motion choice into the engine; every screen load
// does, and so should whatever changes the choice mid-screen.
void ApplyReducedMotion(Engine& engine);

}  // namespace wp
