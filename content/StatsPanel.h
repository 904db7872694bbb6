#pragma once

namespace wp {

class Element;
class UIHome;
class UIStats;

// The home screen's statistics: the round button at the top-right corner and
// the card it opens. The button is built with the screen's main parts, so the
// panels drawn after it cover it; the card, built with the other panels, makes
// it its opener.
Element& BuildStatsButton(Element& root);
UIStats& BuildStatsPanel(Element& root, UIHome& home, Element& button);

}  // namespace wp
