#pragma once

namespace wp {

class SpriteLibrary;
struct SoundBank;

// Built once on first use and kept for the whole run: elements of every screen
// and of the pools point into them.
const SpriteLibrary& GameSprites();
const SoundBank& GameSounds();

}  // namespace wp
