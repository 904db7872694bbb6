// What the home screen costs: building and waking screen 0 (each return from
// the game pays it), a frame of it headless, and drawing it in software.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/RegisterScreens.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "persistence/SaveFiles.h"
#include "platform/files/PosixSaveFiles.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/sdl/AssetDir.h"
#include "platform/sdl/Offscreen.h"

namespace wp {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Home {
    std::string dir;
    SqlitePreferences prefs{":memory:"};
    std::unique_ptr<PosixSaveFiles> files;
    std::unique_ptr<Engine> engine;

    Home() {
        dir = (std::filesystem::temp_directory_path() / "wp-bench-home").string() + "/";
        std::filesystem::create_directories(dir);
        PreferenceStore::Install(&prefs);
        files = std::make_unique<PosixSaveFiles>(dir, PosixSaveFiles::Sync::None);
        SaveFiles::Install(files.get());
        Random::Seed(3);
        engine = std::make_unique<Engine>();
        RegisterScreens(*engine);
        engine->LoadScreenNow(0);
        engine->Frame(kFrame);
    }
    ~Home() {
        engine.reset();
        SaveFiles::Install(nullptr);
        PreferenceStore::Install(nullptr);
        std::filesystem::remove_all(dir);
    }
};

void BM_LoadHomeScreen(benchmark::State& state) {
    Home home;
    for (auto _ : state) {
        home.engine->LoadScreenNow(0);
        home.engine->Frame(kFrame);
    }
}
BENCHMARK(BM_LoadHomeScreen)->Unit(benchmark::kMicrosecond);

void BM_HomeFrame(benchmark::State& state) {
    Home home;
    for (auto _ : state) home.engine->Frame(kFrame);
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawHomeScreen(benchmark::State& state) {
    Home home;
    Offscreen canvas(1080, 1920, FontFiles::InFolder(FindAssetDir() + "/fonts"));
    if (!canvas.Ok()) {
        state.SkipWithError(canvas.error().c_str());
        return;
    }
    canvas.Draw(*home.engine);  // rasterise the sprites and texts once
    for (auto _ : state) {
        home.engine->Frame(kFrame);
        canvas.Draw(*home.engine);
    }
}
BENCHMARK(BM_DrawHomeScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wp

BENCHMARK_MAIN();
