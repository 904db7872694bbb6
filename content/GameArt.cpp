#include "content/GameArt.h"

#include "content/art/SpriteLibrary.h"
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
    static const SoundBank bank = SoundBank::Synthesise();
    return bank;
}

}  // namespace wp
