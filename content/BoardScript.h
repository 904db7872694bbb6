#pragma once

namespace wp {

class Engine;

// "set board ROW ROW ... ROW": lays the board in play out as given, one word
// of "YPBGW." per row from the top, so a script can stage an ending.
void RegisterBoardLayoutCommand(Engine& engine);

}  // namespace wp
