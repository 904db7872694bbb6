/*
 * Draws the engine's trees into an in-memory surface through a software renderer and saves the
 * pixels as a PNG. The surface, its renderer and the tree renderer are built in that order and
 * torn down in reverse, since each uses the one before. Drawing and saving are separate steps: a
 * save writes whatever the last draw left.
 */
#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

namespace wp {

Offscreen::Offscreen(int w, int h, const FontFiles& fonts) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // Also catches a failed surface, which leaves the renderer null.
    if (!renderer_) {
        error_ = std::string("offscreen drawing unavailable: ") + SDL_GetError();
        return;
    }
    tree_ = std::make_unique<TreeRenderer>(renderer_, fonts, true);
}

Offscreen::~Offscreen() {
    tree_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int Offscreen::Width() const {
    return surface_ ? surface_->w : 0;
}
int Offscreen::Height() const {
    return surface_ ? surface_->h : 0;
}

void Offscreen::Draw(Engine& engine) {
    if (!tree_) return;
    tree_->Draw(engine);
    // SDL may batch draw commands; unflushed, the surface could still lack them when it is saved.
    SDL_RenderFlush(renderer_);
}

std::string Offscreen::SavePng(const std::string& file) const {
    if (!surface_ || !renderer_) return error_;
    // The encoder's answer is not the disk's: a full disk shows only when the
    // buffered bytes are flushed at close.
    SDL_RWops* out = SDL_RWFromFile(file.c_str(), "wb");
    if (!out) return "cannot write " + file + ": " + SDL_GetError();
    // The 0 leaves the stream open, so the close below can report its own result.
    const bool encoded = IMG_SavePNG_RW(surface_, out, 0) == 0;
    std::string why = encoded ? std::string() : IMG_GetError();
    if (SDL_RWclose(out) != 0 && encoded) why = SDL_GetError();
    if (encoded && why.empty()) return {};
    return "cannot write " + file + ": " + (why.empty() ? "write failed" : why);
}

Backend::Snapshot OffscreenSnapshot(FontFiles fonts) {
    // Copies of the returned callable share this one slot, filled on the first call.
    auto offscreen = std::make_shared<std::unique_ptr<Offscreen>>();
    return [offscreen, fonts = std::move(fonts)](Engine& engine, const std::string& file) {
        std::unique_ptr<Offscreen>& o = *offscreen;
        const int w = engine.ScreenWidth(), h = engine.ScreenHeight();
        if (!o || o->Width() != w || o->Height() != h) o = std::make_unique<Offscreen>(w, h, fonts);
        if (!o->Ok()) return o->Error();
        o->Draw(engine);
        return o->SavePng(file);
    };
}

}  // namespace wp
