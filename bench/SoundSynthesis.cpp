// Start-up cost of making every sound of the game.
#include <benchmark/benchmark.h>

#include "content/sounds/Effects.h"
#include "content/sounds/Music.h"
#include "content/sounds/SoundBank.h"

namespace {

void BM_SynthesiseAll(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(wp::SoundBank::Synthesise());
}
BENCHMARK(BM_SynthesiseAll)->Unit(benchmark::kMillisecond);

void BM_MusicSunnyPaws(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(wp::music::SunnyPaws());
}
BENCHMARK(BM_MusicSunnyPaws)->Unit(benchmark::kMillisecond);

void BM_MusicNapInTheSun(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(wp::music::NapInTheSun());
}
BENCHMARK(BM_MusicNapInTheSun)->Unit(benchmark::kMillisecond);

void BM_GameWin(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(wp::effects::GameWin());
}
BENCHMARK(BM_GameWin)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
