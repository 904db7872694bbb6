#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/Backend.h"
#include "platform/sdl/TreeRenderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace wp {

// A picture of the trees drawn by SDL's software renderer into a surface: no
// window and no display needed, and the same pixels on every run.
class Offscreen {
  public:
    Offscreen(int w, int h, const FontFiles& fonts);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool Ok() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    int Width() const;
    int Height() const;
    void Draw(Engine& engine);
    // Writes what was last drawn as a PNG; returns "" or the error.
    std::string SavePng(const std::string& file) const;
    SDL_Surface* Surface() const { return surface_; }
    TreeRenderer& Tree() { return *tree_; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TreeRenderer> tree_;
    std::string error_;
};

// A backend's screenshots: the trees drawn offscreen at the engine's screen
// size, the surface kept from one picture to the next while that size holds.
Backend::Snapshot OffscreenSnapshot(FontFiles fonts);

}  // namespace wp
