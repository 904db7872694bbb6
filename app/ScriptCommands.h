#pragma once

namespace wp {

class Engine;

// Script commands of the desktop program:
//   where NAME   prints "NAME x y w h": the box on the screen, in pixels with
//                the origin top left, of the button that runs the operation
//                NAME or else of the element named NAME; or "NAME hidden".
//   daily        prints "daily YYYYMMDD played|not-played best N seed S" for
//                today's daily board.
//   key NAME     a key as the player presses it (up, down, left, right,
//                enter, space, escape, p, m, 1-4); prints where the keys are
//                then: "cursor ROW COL", "focus OPERATION" or "none".
//   keys         prints where the keys are, pressing nothing.
//   button NAME  a controller button (a, b, start, dpup, dpdown, dpleft,
//                dpright, leftshoulder, rightshoulder); prints the same.
// The board's own commands ("where cell" among them) are the board script's.
void RegisterAppCommands(Engine& engine);

}  // namespace wp
