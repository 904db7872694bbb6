#include "platform/sdl/FrameFence.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>

namespace wp {

FrameFence::FrameFence(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return;
    // The renderer's context is current once it has been created.
    if (!SDL_GL_GetCurrentContext() || !SDL_GL_ExtensionSupported("GL_ARB_sync")) return;
    fence_ = reinterpret_cast<Sync (*)(unsigned, unsigned)>(SDL_GL_GetProcAddress("glFenceSync"));
    wait_ = reinterpret_cast<unsigned (*)(Sync, unsigned, unsigned long long)>(
        SDL_GL_GetProcAddress("glClientWaitSync"));
    delete_ = reinterpret_cast<void (*)(Sync)>(SDL_GL_GetProcAddress("glDeleteSync"));
    if (!fence_ || !wait_ || !delete_) fence_ = nullptr;
}

void FrameFence::Presented() {
    if (!fence_) return;
    Sync now = fence_(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // A second at most: a stuck driver slows the game, it does not hang it.
    wait_(now, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ull);
    delete_(now);
}

}  // namespace wp
