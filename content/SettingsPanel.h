#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace wp {

class Element;
struct SettingRow;

// The settings card over a dimmer: two volume sliders, four switches and the language. The
// gear of the home screen and of the pause card open it; each control keeps
// its setting the moment it changes.
class SettingsPanel : public Behaviour {
  public:
    static inline SettingsPanel* Instance = nullptr;

    Element* panel = nullptr;  // the dimmer; its first child is the card
    Element* card = nullptr;   // slides in
    float shownY = 0;          // where the card rests while open
    struct Control {
        const SettingRow* row = nullptr;
        Element* knob = nullptr;
        Element* track = nullptr;  // a switch's track, a slider's fill
        Element* value = nullptr;  // a slider's percent
        float width = 0;           // a slider's travel
        int shown = -1;            // a choice's value its label shows
    };
    std::vector<Control> controls;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnClickOpenSettings();
    void OnClickCloseSettings();
    // What the gears run: opens the panel of the screen on show.
    static void Open();
};

// Builds the panel (hidden) as the last child of root, its controller beside it
// so the gears reach it before it has ever been shown.
// shownY: where the card rests; the game screen keeps its score in sight.
SettingsPanel& BuildSettingsPanel(Element& root, float shownY = 0);
// A round gear button opening the panel.
Element& BuildSettingsButton(Element& parent, Vec2 anchor, Vec2 pos, float side);

}  // namespace wp
