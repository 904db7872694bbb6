/*
 * Holds the game's sprites, sound effects and music tracks as function-local statics, so each set
 * is created when a caller first asks for it and later callers share that same instance.
 */
#include "content/GameArt.h"

#include <iterator>

#include "audio/MusicShelf.h"
#include "content/art/SpriteLibrary.h"
#include "content/sounds/Music.h"
#include "content/sounds/SoundBank.h"

namespace wp {

const SpriteLibrary& GameSprites() {
    static const SpriteLibrary library;
    return library;
}

const Sprite& GameSprite(std::string_view name) {
    return GameSprites().Get(name);
}

const SoundBank& GameSounds() {
    static const SoundBank bank = SoundBank::SynthesiseEffects();
    return bank;
}

MusicShelf& GameMusic() {
    static MusicShelf shelf({std::begin(music::kTracks), std::end(music::kTracks)});
    return shelf;
}

}  // namespace wp
