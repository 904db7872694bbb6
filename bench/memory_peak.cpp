// Peak resident memory of the game after a long stretch of play at 1080x1920,
// drawn every frame by the desktop backend on the offscreen video driver (GL),
// beside the bare SDL2 program that opens the same window and draws one frame.
// Each runs in a process of its own; the kernel's peak for it is the figure.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#include "BenchGame.h"
#include "Spawn.h"
#include "platform/sdl/DesktopBackend.h"

namespace {

using namespace wp;
using namespace wp::bench;

constexpr int kMoves = 40;

// The child: the game played move after move, every frame drawn and shown.
int Play(int moves) {
    BenchGame game;
    DesktopBackend backend(DesktopBackend::Config{1080, 1920, 1000},
                           FontFiles::InFolder(FindAssetDir() + "/fonts"));
    if (!backend.Ok()) {
        std::fprintf(stderr, "no window: %s\n", backend.error().c_str());
        return 1;
    }
    auto frame = [&] {
        backend.PollEvents(game.engine());
        game.Frame();
        backend.Present(game.engine());
    };
    for (int m = 0; m < moves; ++m) {
        if (!game.TapAnyGroup()) {
            game.DealColumnGroup();  // no move left on this board: a fresh arrangement
            game.Tap(0, 4);
        }
        frame();
        for (int i = 0; i < 1200 && game.Busy(); ++i) frame();
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    TreeRenderer& tree = backend.Tree();
    std::printf("sprite_textures %d\ntext_textures %d\ntextures_made %llu\n", tree.sprites().Count(),
                tree.texts().Count(), static_cast<unsigned long long>(tree.TextureCreations()));
    std::printf("played %d moves\npeak_rss_kb %ld\n", moves, use.ru_maxrss);
    return 0;
}

void PeakResident(benchmark::State& state, const char* renderDriver) {
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                          std::string("SDL_RENDER_DRIVER=") + renderDriver};
    const std::string self = (ExeDir() / "memory_peak").string();
    const std::string floor = (ExeDir() / "floor/sdl_floor").string();
    for (auto _ : state) {
        Spawned g = Spawn({self, "--play", std::to_string(kMoves)}, env, "played");
        Spawned f = Spawn({floor, "--screen", "1080x1920"}, env, "frame drawn");
        if (!g.ok || !f.ok) {
            state.SkipWithError("a program failed");
            break;
        }
        state.counters["game_MB"] = double(g.peakRssKb) / 1024;
        state.counters["floor_MB"] = double(f.peakRssKb) / 1024;
        state.counters["over_floor_MB"] = double(g.peakRssKb - f.peakRssKb) / 1024;
        state.counters["moves"] = kMoves;
        // How many textures the play made: each one made and dropped again is memory the GL driver may keep.
        auto at = g.output.find("textures_made ");
        if (at != std::string::npos) state.counters["textures_made"] = std::atof(g.output.c_str() + at + 14);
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
