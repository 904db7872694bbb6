// A bare SDL2 program drawing sprites frame after frame, for telling the
// renderer's own memory from the game's: it opens the window the way the game
// does, makes --textures textures of --size pixels, then draws --sprites
// copies of them (each a texture switch) per frame for --frames frames and
// prints its peak resident memory. With --wait it waits, after each present,
// until that frame is drawn (what the game's GL backend does); without, a
// software GL queues every frame it has not drawn yet.
//   sdl_sprites [--textures 50] [--size 140] [--sprites 200] [--frames 600] [--wait]
#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    int textures = 50, size = 140, sprites = 200, frames = 600;
    bool wait = false;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](const char* flag, int& out) {
            if (std::strcmp(argv[i], flag) != 0 || i + 1 >= argc) return false;
            out = std::atoi(argv[++i]);
            return true;
        };
        if (std::strcmp(argv[i], "--wait") == 0) wait = true;
        else if (!value("--textures", textures) && !value("--size", size) && !value("--sprites", sprites) &&
                 !value("--frames", frames)) {
            std::fprintf(stderr, "sdl_sprites: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "sdl_sprites: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sprites", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1080, 1920,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r) {
        std::fprintf(stderr, "sdl_sprites: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(r, 1080, 1920);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    using FenceSync = GLsync(APIENTRY*)(GLenum, GLbitfield);
    using ClientWait = GLenum(APIENTRY*)(GLsync, GLbitfield, GLuint64);
    using DeleteSync = void(APIENTRY*)(GLsync);
    FenceSync fence = nullptr;
    ClientWait clientWait = nullptr;
    DeleteSync deleteSync = nullptr;
    if (wait && std::strcmp(info.name, "opengl") == 0) {
        fence = reinterpret_cast<FenceSync>(SDL_GL_GetProcAddress("glFenceSync"));
        clientWait = reinterpret_cast<ClientWait>(SDL_GL_GetProcAddress("glClientWaitSync"));
        deleteSync = reinterpret_cast<DeleteSync>(SDL_GL_GetProcAddress("glDeleteSync"));
    }
    std::vector<Uint32> pixels(std::size_t(size) * size, 0xc04dd3ffu);
    std::vector<SDL_Texture*> tex;
    for (int i = 0; i < textures; ++i) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size, size);
        SDL_UpdateTexture(t, nullptr, pixels.data(), size * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        tex.push_back(t);
    }
    for (int f = 0; f < frames; ++f) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < sprites; ++i) {
            SDL_FRect dst{float((i * 37) % (1080 - size)), float((i * 91) % (1920 - size)), float(size), float(size)};
            SDL_RenderCopyExF(r, tex[std::size_t(i % textures)], nullptr, &dst, double((f + i) % 360), nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
        if (fence && clientWait && deleteSync) {
            GLsync now = fence(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            clientWait(now, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ull);
            deleteSync(now);
        }
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("%d frames drawn (%s)\npeak_rss_kb %ld\n", frames, info.name, use.ru_maxrss);
    std::fflush(stdout);
    for (SDL_Texture* t : tex) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
