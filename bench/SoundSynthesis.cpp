// Start-up cost of making every sound of the game.
#include <benchmark/benchmark.h>

#include "content/sounds/Effects.h"
#include "content/sounds/Music.h"
#include "content/sounds/SoundBank.h"

namespace {

// Makes the bank over and over; bank_MB: what its samples hold.
void MakeBank(benchmark::State& state, wp::SoundBank (*make)()) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        wp::SoundBank bank = make();
        bytes = 0;
        for (const wp::AudioClip* c : bank.All()) bytes += c->samples.size() * sizeof(c->samples[0]);
    }
    state.counters["bank_MB"] = double(bytes) / (1024 * 1024);
}

void BM_SynthesiseAll(benchmark::State& state) {
    MakeBank(state, wp::SoundBank::Synthesise);
}
BENCHMARK(BM_SynthesiseAll)->Unit(benchmark::kMillisecond);

// What start-up waits for: the loops are made one at a time as they play.
void BM_SynthesiseEffects(benchmark::State& state) {
    MakeBank(state, wp::SoundBank::SynthesiseEffects);  // resident for the whole run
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
