#pragma once

namespace wp {

class Engine;

// Script commands of the desktop program:
//   where NAME   prints "NAME x y w h": the element's box on the screen in
//                pixels (top-left origin, y down), or "NAME hidden".
void RegisterAppCommands(Engine& engine);

}  // namespace wp
