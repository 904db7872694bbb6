// Heap allocations of the game during play, after the first board: per move
// (the tap, every frame until the board takes a tap again, the save and the
// preference commits) and per frame, with and without the drawing at
// 1080x1920. The goal is none: play must not touch the heap.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>

#include "AllocCounter.h"
#include "BenchGame.h"
#include "platform/sdl/TreeRenderer.h"

namespace {

using namespace wp;
using namespace wp::bench;

BenchGame& Game() {
    static BenchGame game;
    static bool warm = [] {
        // The first board: every pool and cache at its size.
        for (int i = 0; i < 10; ++i) {
            if (!game.TapAnyGroup()) game.DealColumnGroup();
            game.Frame();
            game.Settle();
        }
        return true;
    }();
    (void)warm;
    return game;
}

struct Counts {
    long moves = 0, frames = 0, allocs = 0, worstFrame = 0;
    void Report(benchmark::State& state) const {
        state.counters["allocs_per_move"] = double(allocs) / double(std::max(moves, 1l));
        state.counters["allocs_per_frame"] = double(allocs) / double(std::max(frames, 1l));
        state.counters["worst_frame_allocs"] = double(worstFrame);
        state.counters["frames_per_move"] = double(frames) / double(std::max(moves, 1l));
    }
};

// One move from the tap until the board is still; draw, if given, runs after each frame.
template <typename Draw>
void PlayMove(Counts& c, Draw&& draw) {
    BenchGame& g = Game();
    long before = Allocations();
    long frameStart = before;
    auto frame = [&] {
        g.Frame();
        draw();
        long now = Allocations();
        c.worstFrame = std::max(c.worstFrame, now - frameStart);
        frameStart = now;
        ++c.frames;
    };
    if (!g.TapAnyGroup()) {
        g.DealColumnGroup();  // a board without moves: deal one and count from its tap
        before = frameStart = Allocations();
        g.Tap(0, 4);
    }
    frame();
    for (int i = 0; i < 1200 && g.Busy(); ++i) frame();
    c.allocs += Allocations() - before;
    ++c.moves;
}

void BM_AllocsInPlay_Update(benchmark::State& state) {
    Game();
    Counts c;
    tracing = true;
    for (auto _ : state) PlayMove(c, [] {});
    tracing = false;
    c.Report(state);
}
BENCHMARK(BM_AllocsInPlay_Update)->Iterations(20)->Unit(benchmark::kMillisecond);

// A frame with nothing happening on the board.
void BM_AllocsIdleFrame(benchmark::State& state) {
    BenchGame& g = Game();
    g.Settle();
    long before = Allocations();
    tracing = true;
    for (auto _ : state) g.Frame();
    tracing = false;
    state.counters["allocs_per_frame"] = double(Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_AllocsIdleFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_AllocsInPlay_UpdateAndSoftwareDraw(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        TreeRenderer tree(r, FontFiles::InFolder(FindAssetDir() + "/fonts"), true);
        auto draw = [&] { tree.Draw(Game().engine()); };
        Counts warm;
        for (int i = 0; i < 3; ++i) PlayMove(warm, draw);  // the textures of a move, once
        Counts c;
        tracing = true;
        for (auto _ : state) PlayMove(c, draw);
        tracing = false;
        c.Report(state);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_AllocsInPlay_UpdateAndSoftwareDraw)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
