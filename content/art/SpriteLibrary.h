#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "content/art/Art.h"
#include "engine/Sprite.h"

namespace wp {

// Every sprite of the game by name, built once at start-up. Names are
// lower_snake: "cat_yellow_normal", "item_bomb", "button_green_pressed", ...
// Non-square artworks are registered at their usual aspect; content that needs
// another shape adds its own variant with Add.
class SpriteLibrary {
  public:
    SpriteLibrary();

    // An unknown name is a content mistake: it is logged and a visible
    // placeholder comes back, so the screen still draws.
    const Sprite& Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Adds (or replaces) a sprite; references handed out earlier stay valid.
    const Sprite& Add(Sprite sprite);
    const std::deque<Sprite>& All() const { return sprites; }

    // High-contrast cats carry a "_hc" ending: "cat_yellow_normal_hc".
    static std::string CatName(CatKind kind, bool smiling, bool highContrast = false);
    static std::string DigitName(int digit);  // "digit_0" .. "digit_9"
    // Titles drawn as lettering, so they show at once and scale as pictures.
    static constexpr std::string_view kWords[] = {"STAGE CLEAR", "WELL DONE!", "OUT OF MOVES", "GAME OVER",
                                                  "PAUSED",      "COIN SHOP",  "TIME'S UP!"};
    static std::string WordName(std::string_view text);  // "GAME OVER": "word_game_over"

  private:
    std::deque<Sprite> sprites;
    std::map<std::string, size_t, std::less<>> index;
    Sprite missing;
};

}  // namespace wp
