#pragma once

namespace wp {

class Element;
class UIGame;

// The game screen's item pieces around the item row: the shop button and coin
// shop, the tutorial card and the touch hints over the item buttons. Runs once
// the item buttons exist and the screen's fields point at them; the new layers
// go on top of everything built before.
void BuildItemsContent(Element& root, UIGame& ui);

}  // namespace wp
