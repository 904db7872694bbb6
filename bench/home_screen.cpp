// What the home screen costs: building and waking screen 0 (each return from
// the game pays it), a frame of it headless, and drawing it in software.
#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "platform/sdl/AssetDir.h"
#include "platform/sdl/Offscreen.h"

namespace wp {
namespace {

struct Home : bench::HeadlessGame {
    Home() : HeadlessGame("wp-bench-home", 0, 3, bench::kHeadlessFrame) {}
};

void BM_LoadHomeScreen(benchmark::State& state) {
    Home home;
    for (auto _ : state) {
        home.engine->LoadScreenNow(0);
        home.Frame();
    }
}
BENCHMARK(BM_LoadHomeScreen)->Unit(benchmark::kMicrosecond);

void BM_HomeFrame(benchmark::State& state) {
    Home home;
    for (auto _ : state) home.Frame();
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawHomeScreen(benchmark::State& state) {
    Home home;
    Offscreen canvas(1080, 1920, FontFiles::InFolder(FindAssetDir() + "/fonts"));
    if (!canvas.Ok()) {
        state.SkipWithError(canvas.Error().c_str());
        return;
    }
    canvas.Draw(*home.engine);  // rasterise the sprites and texts once
    for (auto _ : state) {
        home.Frame();
        canvas.Draw(*home.engine);
    }
}
BENCHMARK(BM_DrawHomeScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wp

BENCHMARK_MAIN();
