// Idle cost in a real window: CPU, context switches (every thread's) and
// presented frames a second, and mallocs per presented frame, of the game on
// its home screen and its board, beside a bare SDL2 program waiting on events
// and one redrawing a single sprite at 60 frames a second. Each run starts its
// own Xvfb. The home screen is sampled twice: during its bob (7 s inside the
// first ten seconds) and after it has been left alone past its idle animations.
// WP_IDLE_SECONDS sets the sampled seconds (default 20). WP_BEFORE_GAME names
// another build of the game (an older commit's) measured alongside, interleaved.
// In play (the game tapping its own boards as a finger would), mallocs per frame
// are split by origin: operator new is the game's own code (its goal is none);
// the rest is what SDL and the GL driver allocate to draw and present.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "BenchGame.h"
#include "RealWindow.h"
#include "Spawn.h"
#include "probe/ProbeCounts.h"

namespace {

using namespace wp::bench;
using std::chrono::duration;

double SampleSeconds() {
    const char* v = std::getenv("WP_IDLE_SECONDS");
    return v && std::atof(v) > 0 ? std::atof(v) : 20;
}

struct Sample {
    double cpu = 0, switches = 0, presents = 0, mallocs = 0, news = 0, seconds = 0;
};

Sample Read(pid_t pid, const ProbeCounts* probe) {
    Sample s;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 15 && rest >> field; ++i)
        if (i == 14 || i == 15) s.cpu += std::atof(field.c_str()) / double(::sysconf(_SC_CLK_TCK));
    std::error_code ec;
    for (auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches") != std::string::npos)
                s.switches += std::atof(line.substr(line.find(':') + 1).c_str());
    }
    s.presents = double(probe->presents.load());
    s.mallocs = double(probe->mallocs.load());
    s.news = double(probe->news.load());
    s.seconds = duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return s;
}

// Runs the program in its own X server, waits `warm` seconds, then samples
// for `seconds`.
Sample Measure(const std::vector<std::string>& argv, double warm, double seconds = SampleSeconds()) {
    XServer x;
    TempFolder folder;
    if (x.display.empty()) return {};
    const std::string probeFile = folder.path + "probe";
    const std::string lib = (ExeDir() / "probe/libframe_probe.so").string();
    std::vector<std::string> env = x.Env();
    env.insert(env.end(), {"WP_PROBE_FILE=" + probeFile, "LD_PRELOAD=" + lib});
    pid_t pid = Start(argv, env);
    std::this_thread::sleep_for(duration<double>(warm));
    // a program slow to start (a loaded machine) has not made its file yet
    int fd = ::open(probeFile.c_str(), O_RDONLY);
    for (int tries = 0; fd < 0 && tries < 80; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        fd = ::open(probeFile.c_str(), O_RDONLY);
    }
    void* map = fd >= 0 ? ::mmap(nullptr, sizeof(ProbeCounts), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (fd >= 0) ::close(fd);
    Sample d;
    if (map != MAP_FAILED) {
        const auto* probe = static_cast<const ProbeCounts*>(map);
        Sample a = Read(pid, probe);
        std::this_thread::sleep_for(duration<double>(seconds));
        Sample b = Read(pid, probe);
        d = {b.cpu - a.cpu,         b.switches - a.switches, b.presents - a.presents,
             b.mallocs - a.mallocs, b.news - a.news,         b.seconds - a.seconds};
        ::munmap(map, sizeof(ProbeCounts));
    }
    Stop(pid);
    return d;
}

enum class Shown { Home, Board, Play };

std::vector<std::string> Game(const TempFolder& folder, Shown shown, const std::string& exe = {}) {
    std::vector<std::string> argv = {
        exe.empty() ? (ExeDir() / "../app/whiskerpop").lexically_normal().string() : exe, "--data-dir",
        folder.path + "data", "--seed", "1"};
    if (shown == Shown::Play) argv.push_back("--autoplay");
    if (shown == Shown::Board) {
        std::ofstream(folder.path + "board.txt") << "wait 1\nclick ButtonNewGame\n";
        argv.insert(argv.end(), {"--script", folder.path + "board.txt"});
    }
    return argv;
}

void Report(benchmark::State& state, const std::string& name, const Sample& s) {
    if (s.seconds <= 0) return;
    state.counters[name + "_cpu_pct"] = 100 * s.cpu / s.seconds;
    state.counters[name + "_switches_per_s"] = s.switches / s.seconds;
    state.counters[name + "_presents_per_s"] = s.presents / s.seconds;
    const double frames = std::max(s.presents, 1.0);
    state.counters[name + "_mallocs_per_frame"] = s.mallocs / frames;
    state.counters[name + "_new_per_frame"] = s.news / frames;
}

// The game's counters' prefix and executable (empty: this build's), and
// another build's beside it when WP_BEFORE_GAME names one.
std::vector<std::pair<std::string, std::string>> Games() {
    std::vector<std::pair<std::string, std::string>> games = {{"game", ""}};
    if (const char* before = std::getenv("WP_BEFORE_GAME")) games.emplace_back("before", before);
    return games;
}

// One repetition: floors and game interleaved.
void IdleCost(benchmark::State& state, bool board) {
    const std::string floor = (ExeDir() / "floor/sdl_idle").string();
    for (auto _ : state) {
        // The machine is shared: what else ran beside this repetition.
        state.counters["load_avg_1min"] = LoadAverage();
        Report(state, "wait_floor", Measure({floor}, 2));
        Report(state, "sprite_floor", Measure({floor, "--sprite"}, 2));
        for (const auto& [name, exe] : Games()) {
            TempFolder folder;
            // past the idle animations' ten seconds without input
            const Shown shown = board ? Shown::Board : Shown::Home;
            Report(state, name + "_idle", Measure(Game(folder, shown, exe), 12));
            // the bob, inside its ten seconds
            if (!board)
                Report(state, name + "_bob",
                       Measure(Game(folder, shown, exe), 2.5, std::min(SampleSeconds(), 7.0)));
        }
    }
}

// Moves on the first board, past the home screen and the board's first frames.
void BM_MallocsInPlay(benchmark::State& state) {
    const std::string floor = (ExeDir() / "floor/sdl_idle").string();
    for (auto _ : state) {
        state.counters["load_avg_1min"] = LoadAverage();
        Report(state, "sprite_floor", Measure({floor, "--sprite"}, 2, 8));
        for (const auto& [name, exe] : Games()) {
            TempFolder folder;
            Report(state, name + "_play", Measure(Game(folder, Shown::Play, exe), 5, 8));
        }
    }
}

void BM_IdleHome(benchmark::State& state) {
    IdleCost(state, false);
}
void BM_IdleBoard(benchmark::State& state) {
    IdleCost(state, true);
}
// Medians of five, with the least and the most.
BENCHMARK(BM_IdleHome)->Apply(RealWindowRuns);
BENCHMARK(BM_IdleBoard)->Apply(RealWindowRuns);
BENCHMARK(BM_MallocsInPlay)->Apply(RealWindowRuns);

}  // namespace

BENCHMARK_MAIN();
