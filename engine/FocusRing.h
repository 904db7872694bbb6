#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace wp {

class Button;
class Element;
class Engine;

// An element's rect as drawn, as a box in the root frame (the bounding box of
// its corners, so scaled and turned elements fit).
struct RootRect {
    Vec2 centre, size;
};
RootRect RootRectOf(const Element& e);

// Whether a finger pressing the button's centre now would press that button:
// interactable, on the screen and not covered.
bool FingerCanPress(Engine& engine, Button& button);

// Four plain bars framing a box; they take no taps.
class Frame {
  public:
    void Build(Element& parent, const std::string& name, Color color, float thickness);
    void Show(const RootRect& around, float margin);
    void Hide();
    bool Shown() const;

  private:
    std::array<Element*, 4> bars_{};
    float thickness_ = 0;
};

// The keyboard's and the controller's way round the buttons: a ring over one
// pressable button, moved to the nearest one in the direction asked and
// pressed through the pointer path a finger takes. Shown from the first key
// until the player presses with a finger or the mouse.
class FocusRing : public Behaviour {
  public:
    static inline FocusRing* Instance = nullptr;
    Color color = Color::Rgb(0xffd34d);
    float thickness = 10, margin = 12;  // canvas units

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Shows the ring, or moves it towards (dx, dy) in the root frame (y up);
    // false when no button lies that way.
    bool Move(Vec2 direction);
    // Shows the ring on this button (a panel that opens may point at its main one).
    void Focus(Button& button);
    // Presses the focused button; false when there is none.
    bool Activate();
    // The focused button, if it is still pressable.
    Button* Focused();
    bool Shown() const { return shown_; }
    void Hide();

  private:
    std::vector<Button*> Candidates();
    Button* Valid(const std::vector<Button*>& candidates) const;
    static Button* First(const std::vector<Button*>& candidates);
    void Place();
    Frame frame_;
    Button* focused_ = nullptr;  // compared, never followed, until found among the candidates
    bool shown_ = false;
    std::uint64_t presses_ = 0;
};

}  // namespace wp
