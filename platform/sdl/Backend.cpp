/*
 * Takes screenshots through an offscreen renderer built on first use and kept for later calls.
 */
#include "platform/sdl/Backend.h"

namespace wp {

std::string Backend::Screenshot(Engine& engine, const std::string& file) {
    int w = engine.ScreenWidth(), h = engine.ScreenHeight();
    // A change in either dimension replaces the kept one.
    if (!offscreen_ || offscreen_->Width() != w || offscreen_->Height() != h)
        offscreen_ = std::make_unique<Offscreen>(w, h, fonts_);
    if (!offscreen_->Ok()) return offscreen_->error();
    offscreen_->Draw(engine);
    return offscreen_->SavePng(file);
}

}  // namespace wp
