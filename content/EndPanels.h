#pragma once

namespace wp {

class Element;
class UIGame;

// The end-of-board pieces of the game screen: the stage-clear banner, the
// reward panel of a won level, the revive offer, the lose panel and the flying
// reward display. Builds them under root and wires the screen's fields.
void BuildEndPanels(Element& root, UIGame& game);

}  // namespace wp
