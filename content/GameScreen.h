#pragma once

namespace wp {

class Element;
class Engine;

// Builds the game screen's element tree under root and wires the fields of its
// components, the way a scene file would.
void BuildGameScreen(Engine& engine, Element& root);

}  // namespace wp
