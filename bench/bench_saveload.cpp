// Saving and loading one board file: the save runs after every move, so it
// must stay far below a frame. Sync::Full is what the game does; Sync::None
// shows how much of that is the two fsyncs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Random.h"
#include "persistence/Data.h"
#include "persistence/Nrbf.h"
#include "persistence/SaveLoad.h"
#include "persistence/SaveLoadControll.h"
#include "persistence/StringData.h"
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

void BM_Encode(benchmark::State& state) {
    DataInfo info(Board());
    for (auto _ : state) benchmark::DoNotOptimize(Nrbf::Write(info));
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
