// Start-up in a real window: from the exec to the first presented pixel, beside
// the bare SDL2 program that opens the same window and presents one frame, and
// to the game's first whole frame of the home screen (its first present of a
// picture drawn from textures; what comes before it is the launch picture).
// Each pair runs interleaved on its own Xvfb; the frame probe preloaded into
// both notes when their presents returned. The game starts on a fresh data
// folder: a new install's first start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BenchGame.h"
#include "RealWindow.h"
#include "Spawn.h"
#include "probe/ProbeCounts.h"

namespace {

using namespace wp::bench;

long long MonotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct FirstFrames {
    double pixelMs = -1;    // to the first present
    double pictureMs = -1;  // to the first present of a textured picture
};

// Milliseconds from the exec to the program's first present (and, when asked,
// to its first textured one); -1 for what did not come within 30 s.
FirstFrames ToFirstPixel(const XServer& x, const std::vector<std::string>& argv, bool waitForPicture) {
    TempFolder folder;
    const std::string probeFile = folder.path + "probe";
    std::vector<std::string> env = x.Env();
    env.insert(env.end(), {"WP_PROBE_FILE=" + probeFile,
                           "LD_PRELOAD=" + (ExeDir() / "probe/libframe_probe.so").string()});
    const long long start = MonotonicNs();
    const pid_t pid = Start(argv, env);
    const ProbeCounts* probe = nullptr;
    FirstFrames ms;
    auto since = [start](long long at) { return double(at - start) / 1e6; };
    for (int i = 0; i < 30000 && (ms.pixelMs < 0 || (waitForPicture && ms.pictureMs < 0)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!probe) {
            int fd = ::open(probeFile.c_str(), O_RDONLY);
            if (fd < 0) continue;
            // not yet sized by the probe: mapped now, reading it would fault
            struct stat st {};
            if (::fstat(fd, &st) != 0 || st.st_size < off_t(sizeof(ProbeCounts))) {
                ::close(fd);
                continue;
            }
            void* map = ::mmap(nullptr, sizeof(ProbeCounts), PROT_READ, MAP_SHARED, fd, 0);
            ::close(fd);
            if (map == MAP_FAILED) continue;
            probe = static_cast<const ProbeCounts*>(map);
        }
        if (long long at = probe->firstPresentNs.load(); at != 0) ms.pixelMs = since(at);
        if (long long at = probe->firstPictureNs.load(); at != 0) ms.pictureMs = since(at);
    }
    if (probe) ::munmap(const_cast<ProbeCounts*>(probe), sizeof(ProbeCounts));
    Stop(pid);
    return ms;
}

void BM_StartToFirstPixel(benchmark::State& state) {
    const std::string game = (ExeDir() / "../app/whiskerpop").lexically_normal().string();
    const std::string floor = (ExeDir() / "floor/sdl_floor").string();
    for (auto _ : state) {
        XServer x;
        TempFolder data;
        if (x.display.empty()) {
            state.SkipWithError("no Xvfb");
            break;
        }
        const double floorMs = ToFirstPixel(x, {floor}, false).pixelMs;
        const FirstFrames shown =
            ToFirstPixel(x, {game, "--data-dir", data.path + "data", "--seed", "1"}, true);
        const double gameMs = shown.pixelMs;
        if (floorMs < 0 || gameMs < 0 || shown.pictureMs < 0) {
            state.SkipWithError("a program presented nothing");
            break;
        }
        state.counters["game_ms"] = gameMs;
        state.counters["home_ms"] = shown.pictureMs;
        state.counters["floor_ms"] = floorMs;
        state.counters["x_floor"] = gameMs / floorMs;
        state.counters["goal_x_floor"] = 1.5;
        state.counters["load_avg"] = LoadAverage();
    }
}
BENCHMARK(BM_StartToFirstPixel)->Apply(RealWindowRuns);

}  // namespace

BENCHMARK_MAIN();
