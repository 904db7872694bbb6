#pragma once

#include <string_view>

namespace wp {

class SpriteLibrary;
struct SoundBank;
struct Sprite;

// Built once on first use and kept for the whole run: elements of every screen
// and of the pools point into them.
const SpriteLibrary& GameSprites();
const SoundBank& GameSounds();
// A sprite of the game library by name.
const Sprite& GameSprite(std::string_view name);

}  // namespace wp
