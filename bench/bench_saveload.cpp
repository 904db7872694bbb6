// Saving and loading one board file. The save runs after every move: the
// write with its sync on the game's writer thread, the encoding and the hand-
// over on the main loop, which must stay far below a frame. Sync::Full is what
// the game does; Sync::None shows how much of that is the sync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Random.h"
#include "persistence/Data.h"
#include "persistence/Nrbf.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadControll.h"
#include "persistence/StringData.h"
#include "platform/files/BackgroundSaveFiles.h"
#include "platform/files/PosixSaveFiles.h"

namespace {

using namespace wp;

struct Folder {
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "wp-bench-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
};

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Data& Board() {
    static Data data;
    static bool dealt = false;
    if (!dealt) {
        Random::Seed(7);
        SaveLoadControll::FreshBoard(data);
        data.time = 187.25f;
        dealt = true;
    }
    return data;
}

// Into a buffer used again, as the save does.
void BM_Encode(benchmark::State& state) {
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        Nrbf::Write(Board().CatType, Board().time, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
    auto bytes = Nrbf::Write(DataInfo(Board()));
    for (auto _ : state) benchmark::DoNotOptimize(Nrbf::Read(bytes));
}
BENCHMARK(BM_Decode);

void Save(benchmark::State& state, PosixSaveFiles::Sync sync) {
    Folder folder;
    PosixSaveFiles files(folder.path, sync);
    SaveFiles::Install(&files);
    for (auto _ : state)
        if (!SaveLoad::SaveGame(Board(), StringData::Path)) state.SkipWithError("save failed");
    SaveFiles::Install(nullptr);
}

// Temporary file, write, close, swap into place: the save without the sync.
void BM_SaveNoSync(benchmark::State& state) {
    Save(state, PosixSaveFiles::Sync::None);
}
BENCHMARK(BM_SaveNoSync);

// What the game runs: the same with the temporary file synced before the rename.
void BM_SaveWithFsync(benchmark::State& state) {
    Save(state, PosixSaveFiles::Sync::Full);
}
BENCHMARK(BM_SaveWithFsync)->Unit(benchmark::kMicrosecond);

// What the main loop pays per save in the game: the encoding and the copy
// into the file's slot for the writer thread. Each save's write (the figure
// above) is awaited outside the timing, so every save wakes an idle writer.
void BM_SaveOnMainLoop(benchmark::State& state) {
    Folder folder;
    PosixSaveFiles disk(folder.path);
    BackgroundSaveFiles files(disk);
    SaveFiles::Install(&files);
    double cpuS = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadSeconds();
        bool taken = SaveLoad::SaveGame(Board(), StringData::Path);
        cpuS += ThreadSeconds() - c0;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!taken) state.SkipWithError("save refused");
        SaveLoad::FinishWrites();
    }
    state.counters["main_cpu_ns"] = cpuS / double(state.iterations()) * 1e9;
    SaveFiles::Install(nullptr);
}
BENCHMARK(BM_SaveOnMainLoop)->UseManualTime();

// The sync by itself: rewriting one open file of the board's size and syncing it.
void BM_FsyncAlone(benchmark::State& state) {
    Folder folder;
    const std::string path = folder.path + "/sync";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    auto bytes = Nrbf::Write(DataInfo(Board()));
    for (auto _ : state) {
        if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("write failed");
    }
    ::close(fd);
}
BENCHMARK(BM_FsyncAlone)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    Folder folder;
    PosixSaveFiles files(folder.path);
    SaveFiles::Install(&files);
    SaveLoad::SaveGame(Board(), StringData::Path);
    Data into;
    for (auto _ : state) benchmark::DoNotOptimize(SaveLoad::LoadData(into, StringData::Path));
    SaveFiles::Install(nullptr);
}
BENCHMARK(BM_Load);

}  // namespace

BENCHMARK_MAIN();
