#pragma once

#include <string>
#include <string_view>

#include "engine/Behaviour.h"

namespace wp {

class Engine;

// What "follow the system" means on this machine; the app reads the locale once at start.
void SetSystemLanguage(std::string_view code);
// The language the player's setting names, the system's for 0.
std::string_view ChosenLanguage();
// The row's word for a setting value: "System" in the player's words, else the language's own name.
std::string LanguageName(int choice);
// Switches to the chosen language and gives every text in sight its new
// words at once, the board and its panels left as they are.
void ApplyLanguage(Engine& engine);

// A panel title: drawn lettering in English; the lettering has no accented
// letters, so other languages show their words as outlined text instead.
class TitleText : public Behaviour {
  public:
    std::string msgid;
    Element* text = nullptr;  // the child label the translation shows in
    void Refresh();
};

}  // namespace wp
