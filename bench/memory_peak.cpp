// Peak resident memory in a real window: the game after three levels of
// autoplay with the emulated phone at 720x1280, 1080x1920 and 1440x3200, all
// in the same window size, beside the bare SDL2 program redrawing one sprite
// in that window. Each repetition runs the floor and the game interleaved on
// its own Xvfb; the kernel's peak (VmHWM) of each process is the figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "BenchGame.h"
#include "RealWindow.h"
#include "Spawn.h"

namespace {

using namespace wp::bench;

constexpr int kLevels = 3;
// The window the 1080x1920 phone fits into on the benchmark's desktop, for every phone size.
constexpr const char* kWindow = "558x993";

// A program that runs until stopped: its peak after `seconds` of running.
long PeakAfter(const XServer& x, const std::vector<std::string>& argv, double seconds) {
    const pid_t pid = Start(argv, x.Env());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    long kb = 0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) kb = std::atol(line.c_str() + 6);
    Stop(pid);
    return kb;
}

void BM_PeakResident(benchmark::State& state) {
    const std::string screen = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    const std::string game = (ExeDir() / "../app/whiskerpop").lexically_normal().string();
    const std::string floor = (ExeDir() / "floor/sdl_idle").string();
    for (auto _ : state) {
        XServer x;
        TempFolder folder;
        if (x.display.empty()) {
            state.SkipWithError("no Xvfb");
            break;
        }
        const long floorKb = PeakAfter(x, {floor, "--sprite", "--screen", "1080x1920"}, 3);
        std::filesystem::create_directories(folder.path + "data");
        std::ofstream(folder.path + "data/window.txt") << kWindow << "\n";
        Spawned g = Spawn({game, "--data-dir", folder.path + "data", "--seed", "3", "--screen", screen,
                           "--autoplay", "--levels", std::to_string(kLevels)},
                          x.Env(), " levels (");
        if (!g.ok || floorKb <= 0) {
            state.SkipWithError("a program failed");
            break;
        }
        state.counters["game_MB"] = double(g.peakRssKb) / 1024;
        state.counters["floor_MB"] = double(floorKb) / 1024;
        state.counters["over_floor_MB"] = double(g.peakRssKb - floorKb) / 1024;
        state.counters["goal_over_floor_MB"] = 40;
        state.counters["load_avg"] = LoadAverage();
    }
}
BENCHMARK(BM_PeakResident)->Args({720, 1280})->Args({1080, 1920})->Args({1440, 3200})->Apply(RealWindowRuns);

}  // namespace

BENCHMARK_MAIN();
