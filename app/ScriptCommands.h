#pragma once

namespace wp {

class Engine;

// Script commands of the desktop program:
//   where NAME   prints "NAME x y w h": the box on the screen, in pixels with
//                the origin top left, of the button that runs the operation
//                NAME or else of the element named NAME; or "NAME hidden".
//   where cell ROW COL   the same for the board cell at that position:
//                "cell ROW COL x y w h".
void RegisterAppCommands(Engine& engine);

}  // namespace wp
