#pragma once

#include <string_view>

#include "engine/Math.h"

namespace wp {

class MusicShelf;
class SpriteLibrary;
struct SoundBank;
struct Sprite;

// Built once on first use and kept for the whole run: elements of every screen
// and of the pools point into them.
const SpriteLibrary& GameSprites();
const SoundBank& GameSounds();
// The background loops, each made when a screen chooses it.
MusicShelf& GameMusic();
// A sprite of the game library by name.
const Sprite& GameSprite(std::string_view name);
// What the window shows while the home screen is made: the colour of its wallpaper.
Color HomeLaunchColor();

}  // namespace wp
