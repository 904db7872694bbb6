// What the preference store costs the frame: writes land in the cache, and one
// commit per frame carries them to SQLite (WAL, synchronous=NORMAL) on disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs/SqlitePreferences.h"

namespace {

// The game's own keys, so rows and key lengths are the real ones.
const char* const kKeys[] = {"SOUND",     "COIN",          "CURRENT",          "SCORETARGET", "SCOREUSETIME",
                             "PAWITEM",   "RERANGEITEM",   "RAINBOWITEM",      "BOMBITEM",    "MODE",
                             "HIGHSCORE", "HIGHSCORETIME", "CONTINUE",         "NEXT",        "DAY",
                             "WHEEL",     "bomtutorial",   "exchangetutorial", "catpaw",      "catrainbow"};
constexpr int kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

class TempStore {
  public:
    TempStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "wp-bench-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    ~TempStore() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path() const { return (dir_ / "prefs.sqlite3").string(); }

  private:
    std::filesystem::path dir_;
};

// 10,000 writes as the game makes them: 100 per frame, each frame committed.
void BM_TenThousandWritesInFrames(benchmark::State& state) {
    TempStore dir;
    wp::SqlitePreferences prefs(dir.Path());
    int value = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < 100; ++frame) {
            for (int i = 0; i < 100; ++i) prefs.SetInt(kKeys[i % kKeyCount], ++value);
            prefs.Commit();
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandWritesInFrames)->Unit(benchmark::kMillisecond);

// One frame's commit alone, with state.range(0) keys written during the frame.
void BM_FrameCommit(benchmark::State& state) {
    TempStore dir;
    wp::SqlitePreferences prefs(dir.Path());
    const int keys = static_cast<int>(state.range(0));
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < keys; ++i) prefs.SetInt(kKeys[i % kKeyCount], ++value);
        state.ResumeTiming();
        prefs.Commit();
    }
}
BENCHMARK(BM_FrameCommit)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

// A frame with nothing written: the commit must cost nothing.
void BM_EmptyFrameCommit(benchmark::State& state) {
    TempStore dir;
    wp::SqlitePreferences prefs(dir.Path());
    for (auto _ : state) prefs.Commit();
}
BENCHMARK(BM_EmptyFrameCommit);

void BM_CachedRead(benchmark::State& state) {
    TempStore dir;
    wp::SqlitePreferences prefs(dir.Path());
    for (int i = 0; i < kKeyCount; ++i) prefs.SetInt(kKeys[i], i);
    prefs.Commit();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt(kKeys[i++ % kKeyCount]));
}
BENCHMARK(BM_CachedRead);

}  // namespace

BENCHMARK_MAIN();
