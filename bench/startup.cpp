// Start-up to the first drawn frame of the game's first screen, beside a bare
// SDL2 program that opens a window and draws one frame (the floor), in the same
// run. Both are real processes on the offscreen video driver: every sprite of
// the first frame is rasterised and every sound synthesised, with no display.
#include <benchmark/benchmark.h>

#include <fstream>

#include "BenchGame.h"
#include "Spawn.h"

namespace {

using namespace wp::bench;

// The script's second line runs at the start of the second frame, so its
// output marks the end of the first frame's present.
constexpr const char* kScript = "wait 0.01\npref get COIN\n";

void StartToFirstFrame(benchmark::State& state, const char* renderDriver) {
    TempFolder folder;
    std::ofstream(folder.path + "first.txt") << kScript;
    const std::string game = (ExeDir() / "../app/whiskerpop").lexically_normal().string();
    const std::string floor = (ExeDir() / "floor/sdl_floor").string();
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                          std::string("SDL_RENDER_DRIVER=") + renderDriver};
    double gameMs = 0, floorMs = 0, gameExitMs = 0;
    for (auto _ : state) {
        // A fresh data folder each time: the first start of a new install.
        std::filesystem::remove_all(folder.path + "data");
        Spawned g = Spawn({game, "--data-dir", folder.path + "data", "--seed", "1", "--frames", "2",
                           "--script", folder.path + "first.txt"},
                          env, "COIN=");
        Spawned f = Spawn({floor}, env, "frame drawn");
        if (!g.ok || !f.ok) {
            state.SkipWithError("a program failed to start");
            break;
        }
        state.SetIterationTime(g.markerMs / 1000);
        gameMs += g.markerMs;
        gameExitMs += g.exitMs;
        floorMs += f.markerMs;
    }
    double n = double(state.iterations());
    state.counters["game_ms"] = gameMs / n;
    state.counters["floor_ms"] = floorMs / n;
    state.counters["x_floor"] = gameMs / floorMs;
    state.counters["game_to_exit_ms"] = gameExitMs / n;
}

void BM_StartToFirstFrame_GL(benchmark::State& state) {
    StartToFirstFrame(state, "opengl");
}
BENCHMARK(BM_StartToFirstFrame_GL)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame_Software(benchmark::State& state) {
    StartToFirstFrame(state, "software");
}
BENCHMARK(BM_StartToFirstFrame_Software)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
