#pragma once

namespace wp {

class Engine;

// Script commands of the desktop program:
//   where NAME   prints "NAME x y w h": the box on the screen, in pixels with
//                the origin top left, of the button that runs the operation
//                NAME or else of the element named NAME; or "NAME hidden".
//   daily        prints "daily YYYYMMDD played|not-played best N seed S" for
//                today's daily board.
// The board's own commands ("where cell" among them) are the board script's.
void RegisterAppCommands(Engine& engine);

}  // namespace wp
