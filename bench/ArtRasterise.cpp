// Start-up cost of the sprite library, and what rasterising the biggest and the
// most frequent sprites costs at their on-screen sizes.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include "content/art/SpriteLibrary.h"

namespace {

const wp::SpriteLibrary& Library() {
    // Built on first use and then shared, so the rasterising benchmarks fetch it before their
    // timed loops and do not count its construction.
    static const wp::SpriteLibrary lib;
    return lib;
}

void Rasterise(benchmark::State& state, const char* name, int w, int h) {
    const wp::Sprite& sprite = Library().Get(name);
    for (auto _ : state) {
        // Reads the SVG text in place, so the sprite must outlive the stream; the loader leaves
        // the stream open, hence the close below.
        SDL_RWops* rw = SDL_RWFromConstMem(sprite.svg.data(), static_cast<int>(sprite.svg.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        // Keeps the optimiser from treating the surface as unused.
        benchmark::DoNotOptimize(s);
        SDL_FreeSurface(s);
    }
}

void BM_BuildLibrary(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh library on each pass, not the shared one, because construction is what is timed
        // here.
        wp::SpriteLibrary lib;
        benchmark::DoNotOptimize(lib.All().size());
    }
}
BENCHMARK(BM_BuildLibrary)->Unit(benchmark::kMillisecond);

void BM_RasteriseEveryCatAt100(benchmark::State& state) {
    const wp::SpriteLibrary& lib = Library();
    for (auto _ : state)
        for (wp::CatKind kind : wp::kCatKinds)
            for (bool smiling : {false, true}) {
                // One pass draws each cat kind twice, plain and smiling; the name and lookup fall
                // inside the timing too.
                const wp::Sprite& sprite = lib.Get(wp::SpriteLibrary::CatName(kind, smiling));
                SDL_RWops* rw = SDL_RWFromConstMem(sprite.svg.data(), static_cast<int>(sprite.svg.size()));
                SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 100, 100);
                SDL_RWclose(rw);
                benchmark::DoNotOptimize(s);
                SDL_FreeSurface(s);
            }
}
BENCHMARK(BM_RasteriseEveryCatAt100)->Unit(benchmark::kMillisecond);

void BM_RasteriseGameBackground1080x1920(benchmark::State& state) {
    // The sprite lookup happens once before the loop, so only stream, raster and release are
    // timed.
    Rasterise(state, "background_game", 1080, 1920);
}
BENCHMARK(BM_RasteriseGameBackground1080x1920)->Unit(benchmark::kMillisecond);

void BM_RasteriseBoardTray1020(benchmark::State& state) {
    Rasterise(state, "board_tray", 1020, 1020);
}
BENCHMARK(BM_RasteriseBoardTray1020)->Unit(benchmark::kMillisecond);

void BM_RasteriseWheel800(benchmark::State& state) {
    Rasterise(state, "wheel", 800, 800);
}
BENCHMARK(BM_RasteriseWheel800)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs the benchmarks registered above.
BENCHMARK_MAIN();
