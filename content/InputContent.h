#pragma once

namespace wp {

class Element;
class Engine;

// The board cursor and the group preview, in a layer over the board; made
// right after the board so they draw over its cats and under everything else.
void BuildBoardInput(Element& root);

// The focus ring, on the persistent root: it follows the player from screen to screen.
void BuildFocusRing(Engine& engine);

}  // namespace wp
