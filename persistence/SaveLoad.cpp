#include "persistence/SaveLoad.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "persistence/Data.h"
#include "persistence/Nrbf.h"
#include "persistence/SaveFiles.h"

namespace wp {

namespace {
bool boardsHanded = false;  // since the last FinishWrites

SaveFiles* Files() {
    SaveFiles* f = SaveFiles::Get();
    assert(f && "the platform installs the save files before any board is saved");
    if (!f) Log::Error("No save files installed");
    return f;
}

void LogFailedSave(const std::string& path, const std::string& why) {
    Log::Error("Could not save the board to " + path + ": " + why);
}

// Full paths by bare name, for the files installed when they were built. A
// game uses two names; a few more (tests, tools) only refill it.
struct PathCache {
    static constexpr std::size_t kNames = 8;
    std::uint64_t generation = ~std::uint64_t(0);
    std::vector<std::pair<std::string, std::string>> paths;
};

// A save after every move builds no path on the heap. The reference is good
// until the next call: hold it only inside the save or load that asked.
const std::string& CachedPath(std::string_view name) {
    static PathCache cache;
    if (cache.generation != SaveFiles::Generation() || cache.paths.size() == PathCache::kNames) {
        cache.generation = SaveFiles::Generation();
        cache.paths.clear();
        cache.paths.reserve(PathCache::kNames);  // no move while a returned path is held
    }
    for (const auto& [bare, full] : cache.paths)
        if (bare == name) return full;
    SaveFiles* f = SaveFiles::Get();
    return cache.paths
        .emplace_back(std::string(name), (f ? f->DataPath() : std::string()) + std::string(name))
        .second;
}
}  // namespace

std::string SaveLoad::FilePath(std::string_view name) {
    return CachedPath(name);
}

bool SaveLoad::SaveGame(const Data& _data, std::string_view _s) {
    SaveFiles* files = Files();
    if (!files) return false;
    const std::string& path = CachedPath(_s);
    // Encoded in place: a save after every move takes nothing from the heap.
    static std::vector<std::uint8_t> bytes;
    Nrbf::Write(_data.CatType, _data.time, bytes);
    FileWrite w = files->WriteAtomic(path, bytes);
    if (!w.ok) LogFailedSave(path, w.error);
    boardsHanded = boardsHanded || w.ok;
    return w.ok;
}

bool SaveLoad::FinishWrites() {
    const bool handed = std::exchange(boardsHanded, false);
    SaveFiles* files = SaveFiles::Get();
    if (!files) return handed;
    files->Flush();
    for (const FailedWrite& f : files->TakeFailures()) LogFailedSave(f.path, f.error);
    return handed;
}

std::optional<DataInfo> SaveLoad::LoadGame(std::string_view _s) {
    SaveFiles* files = Files();
    if (!files) return std::nullopt;
    const std::string& path = CachedPath(_s);
    FileRead file = files->ReadAll(path, kMaxFileBytes);
    switch (file.status) {
        case ReadStatus::Ok:
            break;
        case ReadStatus::Missing:
            Log::Info("No saved board at " + path);
            return std::nullopt;
        case ReadStatus::TooLarge:
            Log::Error("Saved board too large, ignored: " + file.error);
            return std::nullopt;
        case ReadStatus::Failed:
            Log::Error("Could not read the saved board: " + file.error);
            return std::nullopt;
    }
    NrbfRead r = Nrbf::Read(file.bytes);
    if (!r.info) {
        Log::Error("Saved board " + path + " is not a readable board (" + r.error + "), ignored");
        return std::nullopt;
    }
    if (r.storedCells > static_cast<std::int64_t>(Nrbf::kMaxCells))
        Log::Error("Saved board " + path + " has " + std::to_string(r.storedCells) + " cells; the first " +
                   std::to_string(Nrbf::kMaxCells) + " are used");
    return std::move(r.info);
}

Data* SaveLoad::LoadData(Data& data, std::string_view _path) {
    std::optional<DataInfo> info = LoadGame(_path);
    if (!info) return nullptr;
    data.time = info->time;
    // Index for index over the stored cells; a shorter record leaves the rest.
    const std::size_t n = std::min(info->CatType.size(), data.CatType.size());
    std::copy_n(info->CatType.begin(), n, data.CatType.begin());
    return &data;
}

}  // namespace wp
