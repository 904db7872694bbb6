// The floor the game's start-up and memory are held against: a bare SDL2
// program that opens a window the way the game does, draws one frame and says
// so on stdout. Its own peak resident memory follows on a second line.
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int w = 1080, h = 1920;
    if (argc > 2 && std::strcmp(argv[1], "--screen") == 0) std::sscanf(argv[2], "%dx%d", &w, &h);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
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
    if (window && !r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(r, w, h);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::printf("frame drawn (%s)\n", info.name);
    std::fflush(stdout);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("peak_rss_kb %ld\n", use.ru_maxrss);
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
