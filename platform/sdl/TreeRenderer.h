#pragma once

#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

struct SDL_Renderer;

namespace wp {

// Draws the engine's trees onto an SDL renderer whose (logical) size is the
// emulated screen: images, texts and particles in tree order, screen tree
// first, then the persistent root.
class TreeRenderer {
  public:
    // smooth: linear filtering where textures are scaled or turned.
    TreeRenderer(SDL_Renderer* renderer, const FontFiles& fonts, bool smooth);

    void Draw(Engine& engine);  // clears, then draws every visible element

    SpriteCache& sprites() { return sprites_; }
    TextCache& texts() { return texts_; }
    std::uint64_t TextureCreations() const { return sprites_.Creations() + texts_.Creations(); }

  private:
    void DrawImage(const Element& e, const Affine& toScreen);
    void DrawText(const Element& e, const Affine& toScreen);
    void DrawParticles(const ParticleEffect& fx, const Affine& toScreen);
    void DrawRadial(const Element& e, const Image& img, SDL_Texture* tex, const Affine& m);

    SDL_Renderer* renderer_;
    SpriteCache sprites_;
    TextCache texts_;
};

}  // namespace wp
