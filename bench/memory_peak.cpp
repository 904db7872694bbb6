// Peak resident memory of the game after ten levels at 1080x1920,
// drawn every frame by the desktop backend on the offscreen video driver (GL),
// beside the bare SDL2 program that opens the same window and draws one frame.
// A second floor tells the renderer's share from ours: a bare SDL2 program
// holding as many sprite pixels as the game's fullest screen and switching
// texture as often per frame as its busiest frames do.
// Each runs in a process of its own; the kernel's peak for it is the figure.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "BenchGame.h"
#include "Spawn.h"
#include "app/AutoPlayer.h"
#include "app/MallocTuning.h"
#include "platform/sdl/DesktopBackend.h"

namespace {

using namespace wp;
using namespace wp::bench;

constexpr int kLevels = 10;

// The child: the autoplay player plays kLevels levels from the home screen, as
// a player would (new game, moves, items, reward panels, the next level), on
// fixed frame times; the desktop backend draws and shows every second frame.
int Play(int levels) {
    TuneMalloc();  // as the game's main() does
    BenchGame game(0, 3);
    DesktopBackend backend(DesktopBackend::Config{1080, 1920, 1000},
                           FontFiles::InFolder(FindAssetDir() + "/fonts"));
    if (!backend.Ok()) {
        std::fprintf(stderr, "no window: %s\n", backend.Error().c_str());
        return 1;
    }
    AutoPlayer& player =
        game.GetEngine().PersistentRoot().CreateChild("AutoPlayer").AddComponent<AutoPlayer>();
    player.config.seed = 3;
    player.config.levels = levels;
    game.GetEngine().Awaken();
    long frames = 0;
    // What a smaller cache costs: drawn frames slowed by rasterising again what was dropped.
    double slowestMs = 0, totalMs = 0;
    long drawn = 0;
    std::int64_t spritePx = 0, textPx = 0;  // the most the caches held
    long over16 = 0, over33 = 0;
    for (; !player.Done() && frames < 200000; ++frames) {
        backend.PollEvents(game.GetEngine());
        game.Frame();
        if (frames % 2 != 0) continue;
        auto t0 = std::chrono::steady_clock::now();
        backend.Present(game.GetEngine());
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        spritePx = std::max(spritePx, backend.Tree().Sprites().Pixels());
        textPx = std::max(textPx, backend.Tree().Texts().Pixels());
        if (frames == 0) continue;  // the first frame is start-up's
        slowestMs = std::max(slowestMs, ms);
        totalMs += ms, ++drawn;
        over16 += ms > 1000.0 / 60;
        over33 += ms > 1000.0 / 30;
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    TreeRenderer& tree = backend.Tree();
    std::printf("%s", player.Report().c_str());
    std::printf("sprite_textures %d\ntext_textures %d\ntextures_made %llu\nsprites_made %llu\nframes %ld\n",
                tree.Sprites().Count(), tree.Texts().Count(),
                static_cast<unsigned long long>(tree.TextureCreations()),
                static_cast<unsigned long long>(tree.Sprites().Creations()), frames);
    std::printf("most_sprite_pixels %lld\nmost_text_pixels %lld\n", static_cast<long long>(spritePx),
                static_cast<long long>(textPx));
    std::printf("mean_frame_ms %.2f\n", drawn ? totalMs / double(drawn) : 0.0);
    std::printf("slowest_frame_ms %.1f\nframes_over_16ms %ld\nframes_over_33ms %ld\n", slowestMs, over16,
                over33);
    std::printf("played %zu levels\npeak_rss_kb %ld\n", player.Results().size(), use.ru_maxrss);
    return player.Stuck() ? 1 : 0;
}

void PeakResident(benchmark::State& state, const char* renderDriver) {
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                          std::string("SDL_RENDER_DRIVER=") + renderDriver};
    const std::string self = (ExeDir() / "memory_peak").string();
    const std::string floor = (ExeDir() / "floor/sdl_floor").string();
    const std::string sprites = (ExeDir() / "floor/sdl_sprites").string();
    for (auto _ : state) {
        Spawned g = Spawn({self, "--play", std::to_string(kLevels)}, env, "played");
        Spawned f = Spawn({floor, "--screen", "1080x1920"}, env, "frame drawn");
        // 150 textures of 190x190 are 5.4M pixels, what the fullest screen
        // draws; 200 copies a frame, each from another texture, as the busiest
        // frames switch (llvmpipe keeps some 37 kB of state per switch).
        Spawned s = Spawn({sprites, "--textures", "150", "--size", "190", "--sprites", "200", "--frames", "60",
                           "--wait"},
                          env, "frames drawn");
        if (!g.ok || !f.ok || !s.ok) {
            state.SkipWithError("a program failed");
            break;
        }
        state.counters["game_MB"] = double(g.peakRssKb) / 1024;
        state.counters["floor_MB"] = double(f.peakRssKb) / 1024;
        state.counters["over_floor_MB"] = double(g.peakRssKb - f.peakRssKb) / 1024;
        state.counters["frame_floor_MB"] = double(s.peakRssKb) / 1024;
        state.counters["over_frame_floor_MB"] = double(g.peakRssKb - s.peakRssKb) / 1024;
        state.counters["levels"] = kLevels;
        // How many textures the play made, and what making again what a cache dropped cost in frames.
        for (const char* key : {"textures_made", "sprites_made", "slowest_frame_ms", "frames_over_33ms"}) {
            auto at = g.output.find(std::string(key) + " ");
            if (at != std::string::npos) state.counters[key] = std::atof(g.output.c_str() + at + std::strlen(key) + 1);
        }
    }
}

void BM_PeakResident_GL(benchmark::State& state) {
    PeakResident(state, "opengl");
}
BENCHMARK(BM_PeakResident_GL)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PeakResident_Software(benchmark::State& state) {
    PeakResident(state, "software");
}
BENCHMARK(BM_PeakResident_Software)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--play") == 0) return Play(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
