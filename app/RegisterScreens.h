#pragma once

namespace wp {

class Engine;

// The one place screens are registered with the engine (index 0 is the first
// shown). Until the game's screens arrive this registers the demo screen.
void RegisterScreens(Engine& engine);

}  // namespace wp
