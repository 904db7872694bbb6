// Idle cost in a real window: CPU, context switches (every thread's) and
// presented frames a second, and mallocs per presented frame, of the game on
// its home screen and its board, beside a bare SDL2 program waiting on events
// and one redrawing a single sprite at 60 frames a second. Each run starts its
// own Xvfb. The home screen is sampled twice: during its bob (7 s inside the
// first ten seconds) and after it has been left alone past its idle animations.
// WP_IDLE_SECONDS sets the sampled seconds (default 20).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "BenchGame.h"
#include "Spawn.h"
#include "probe/ProbeCounts.h"

namespace {

using namespace wp::bench;
using std::chrono::duration;

double SampleSeconds() {
    const char* v = std::getenv("WP_IDLE_SECONDS");
    return v && std::atof(v) > 0 ? std::atof(v) : 20;
}

pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, int outFd = -1) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(outFd >= 0 ? outFd : null, 1);
    ::dup2(null, 2);
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Xvfb on the first free display, as a desktop the window is fitted into.
struct XServer {
    pid_t pid = -1;
    std::string display;
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[32] = {};
        ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
        ::close(fds[0]);
        if (n > 0) display = ":" + std::to_string(std::atoi(buf));
    }
    ~XServer() { Stop(pid); }
};

struct Sample {
    double cpu = 0, switches = 0, presents = 0, mallocs = 0, seconds = 0;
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
    pid_t pid = Start(argv, {"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                             "WP_PROBE_FILE=" + probeFile, "LD_PRELOAD=" + lib});
    std::this_thread::sleep_for(duration<double>(warm));
    // a program slow to start (a loaded machine) has not made its file yet
    int fd = ::open(probeFile.c_str(), O_RDONLY);
    for (int tries = 0; fd < 0 && tries < 20; ++tries) {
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
        d = {b.cpu - a.cpu, b.switches - a.switches, b.presents - a.presents, b.mallocs - a.mallocs,
             b.seconds - a.seconds};
        ::munmap(map, sizeof(ProbeCounts));
    }
    Stop(pid);
    return d;
}

std::vector<std::string> Game(const TempFolder& folder, bool board) {
    std::vector<std::string> argv = {(ExeDir() / "../app/whiskerpop").lexically_normal().string(),
                                     "--data-dir", folder.path + "data", "--seed", "1"};
    if (board) {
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
    state.counters[name + "_mallocs_per_frame"] = s.presents > 0 ? s.mallocs / s.presents : s.mallocs;
}

// One repetition: floors and game interleaved.
void IdleCost(benchmark::State& state, bool board) {
    const std::string floor = (ExeDir() / "floor/sdl_idle").string();
    for (auto _ : state) {
        TempFolder folder;
        Report(state, "wait_floor", Measure({floor}, 2));
        Report(state, "sprite_floor", Measure({floor, "--sprite"}, 2));
        // past the idle animations' ten seconds without input
        Report(state, "game_idle", Measure(Game(folder, board), 12));
        // the bob, inside its ten seconds
        if (!board) Report(state, "game_bob", Measure(Game(folder, board), 2.5, std::min(SampleSeconds(), 7.0)));
    }
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void BM_IdleHome(benchmark::State& state) { IdleCost(state, false); }
void BM_IdleBoard(benchmark::State& state) { IdleCost(state, true); }
// Medians of five, with the least and the most.
BENCHMARK(BM_IdleHome)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleBoard)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
