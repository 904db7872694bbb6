// Start-up cost of making every sound of the game.
#include <benchmark/benchmark.h>

#include "content/sounds/Effects.h"
#include "content/sounds/Music.h"
#include "content/sounds/SoundBank.h"

namespace {

void BM_SynthesiseAll(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        wp::SoundBank bank = wp::SoundBank::Synthesise();
        bytes = 0;
        for (const wp::AudioClip* c : bank.All()) bytes += c->samples.size() * sizeof(c->samples[0]);
    }
    state.counters["bank_MB"] = double(bytes) / (1024 * 1024);
}
BENCHMARK(BM_SynthesiseAll)->Unit(benchmark::kMillisecond);

// What start-up waits for: the loops are made one at a time as they play.
void BM_SynthesiseEffects(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        wp::SoundBank bank = wp::SoundBank::SynthesiseEffects();
        bytes = 0;
        for (const wp::AudioClip* c : bank.All()) bytes += c->samples.size() * sizeof(c->samples[0]);
    }
    state.counters["bank_MB"] = double(bytes) / (1024 * 1024);  // resident for the whole run
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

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
