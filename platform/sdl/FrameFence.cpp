#include "platform/sdl/FrameFence.h"

#include <SDL.h>

#include <cstring>

namespace wp {

FrameFence::FrameFence(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0)
        return;
    // The renderer's context is current once it has been created.
    if (!SDL_GL_GetCurrentContext()) return;
    finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
}

void FrameFence::Presented() {
    if (finish_) finish_();
}

}  // namespace wp
