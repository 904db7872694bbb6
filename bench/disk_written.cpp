// Bytes the game writes to the disk per minute of autoplay in a real window on
// its own Xvfb: the kernel's count of the process's bytes sent to storage
// (write_bytes), taken after start-up and scaled to a minute. The data folder
// lives on the build's file system, not a RAM disk, so the count is real.
// Twice: a fresh install, and a store made before stores took small pages
// (the library's default 4 KiB), which keeps its page size.
// WP_DISK_SECONDS sets the sampled seconds (default 30).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "BenchGame.h"
#include "RealWindow.h"
#include "Spawn.h"

namespace {

using namespace wp::bench;

double SampleSeconds() {
    const char* v = std::getenv("WP_DISK_SECONDS");
    return v && std::atof(v) > 0 ? std::atof(v) : 30;
}

// -1 once the process has gone.
double WriteBytes(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string key; io >> key;) {
        double value = 0;
        io >> value;
        if (key == "write_bytes:") return value;
    }
    return -1;
}

void MakeOlderStore(const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    sqlite3* db = nullptr;
    sqlite3_open((data / "prefs.sqlite3").c_str(), &db);
    sqlite3_exec(
        db,
        "PRAGMA page_size=4096; PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT "
        "NULL, value INTEGER NOT NULL) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_DiskPerMinute(benchmark::State& state) {
    const bool older = state.range(0) != 0;
    const std::string game = (ExeDir() / "../app/whiskerpop").lexically_normal().string();
    const double seconds = SampleSeconds();
    for (auto _ : state) {
        XServer x;
        // Beside the build, which is on a real disk.
        std::filesystem::path data = ExeDir() / ("disk-data-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        if (older) MakeOlderStore(data);
        pid_t pid = Start({game, "--data-dir", data.string(), "--seed", "1", "--levels", "1000"}, x.Env());
        std::this_thread::sleep_for(std::chrono::seconds(4));  // start-up, the first board
        const double before = WriteBytes(pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double after = WriteBytes(pid);
        Stop(pid);
        std::filesystem::remove_all(data);
        if (x.display.empty() || before < 0 || after < 0) {
            state.SkipWithError("the game did not run");
            break;
        }
        state.counters["written_kB_per_min"] = (after - before) / 1024 * 60 / seconds;
        state.counters["goal_kB_per_min"] = 1024;
    }
}
BENCHMARK(BM_DiskPerMinute)
    ->ArgName("older_store")
    ->Arg(0)
    ->Arg(1)
    ->Apply(RealWindowRuns);

}  // namespace

BENCHMARK_MAIN();
