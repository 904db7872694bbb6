// The floors the game's idle cost is held against: a bare SDL2 program that
// opens the game's window, draws one frame and then waits on events (the
// default), or with --sprite redraws one sprite at 60 frames a second.
//   sdl_idle [--screen WxH] [--sprite]
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    int w = 1080, h = 1920;
    bool sprite = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sprite") == 0)
            sprite = true;
        else if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &w, &h);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "sdl_idle: %s\n", SDL_GetError());
        return 1;
    }
    // The same fit to the desktop as the game's window.
    SDL_Rect usable{0, 0, w, h};
    SDL_GetDisplayUsableBounds(0, &usable);
    float fit = std::min({1.f, 0.92f * usable.w / w, 0.92f * usable.h / h});
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, int(w * fit)),
                         std::max(1, int(h * fit)), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!r) {
        std::fprintf(stderr, "sdl_idle: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(r, w, h);
    // A 140 px disc, the size of a cat.
    const int px = 140;
    std::vector<Uint32> pixels(px * px);
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            float dx = x - px / 2.f, dy = y - px / 2.f;
            pixels[y * px + x] = dx * dx + dy * dy < px * px / 4.f ? 0xff40a0ffu : 0;
        }
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, px, px);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), px * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto draw = [&](float t) {
        SDL_SetRenderDrawColor(r, 40, 30, 60, 255);
        SDL_RenderClear(r);
        SDL_FRect dst{w / 2.f - px / 2.f, h / 2.f - px / 2.f + 10 * std::sin(t * 2.6f), float(px), float(px)};
        SDL_RenderCopyF(r, tex, nullptr, &dst);
        SDL_RenderPresent(r);
    };
    draw(0);
    std::printf("frame drawn\n");
    std::fflush(stdout);
    Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter(), next = start;
    for (;;) {
        SDL_Event ev;
        if (!sprite) {
            if (SDL_WaitEvent(&ev) && ev.type == SDL_QUIT) break;
            continue;
        }
        bool quit = false;
        while (SDL_PollEvent(&ev)) quit = quit || ev.type == SDL_QUIT;
        if (quit) break;
        Uint64 now = SDL_GetPerformanceCounter();
        draw(float(double(now - start) / double(freq)));
        // Where vsync does not hold the loop (a virtual display), keep to 60 frames a second.
        next += freq / 60;
        now = SDL_GetPerformanceCounter();
        if (next > now)
            SDL_Delay(Uint32((next - now) * 1000 / freq));
        else
            next = now;
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
