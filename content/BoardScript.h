#pragma once

namespace wp {

class Engine;

// Every script command of the board, in the board's letter code (board/BoardLetters.h):
//   tap ROW COL          a press and a release at the cell's centre
//   dump board           one word a row from the top; a cat of the move being
//                        played is already shown as gone
//   set board ROW ...    lays the board in play out as given, one word of
//                        "YPBGW." per row from the top, so a script can stage an ending
//   where cell ROW COL   prints "cell ROW COL x y w h", the cell's box on the screen
void RegisterBoardCommands(Engine& engine);

}  // namespace wp
