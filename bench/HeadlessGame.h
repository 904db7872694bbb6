#pragma once
// The whole game, headless, on the game screen after its opening has played:
// preferences in memory, save files in a scratch folder removed afterwards.
// Lighter than BenchGame: no services, no synced files.
#include <filesystem>
#include <memory>
#include <string>

#include "content/RegisterScreens.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "persistence/SaveFiles.h"
#include "platform/files/PosixSaveFiles.h"
#include "platform/prefs/SqlitePreferences.h"

namespace wp::bench {

inline constexpr float kHeadlessFrame = 1.0f / 60.0f;

struct HeadlessGame {
    std::string dir;
    SqlitePreferences prefs{":memory:"};
    std::unique_ptr<PosixSaveFiles> files;
    std::unique_ptr<Engine> engine;

    explicit HeadlessGame(const char* folder) {
        dir = (std::filesystem::temp_directory_path() / folder).string() + "/";
        std::filesystem::create_directories(dir);
        PreferenceStore::Install(&prefs);
        files = std::make_unique<PosixSaveFiles>(dir, PosixSaveFiles::Sync::None);
        SaveFiles::Install(files.get());
        Random::Seed(11);
        engine = std::make_unique<Engine>();
        RegisterScreens(*engine);
        engine->LoadScreenNow(1);
        Run(6.0f);
    }
    ~HeadlessGame() {
        engine.reset();
        SaveFiles::Install(nullptr);
        PreferenceStore::Install(nullptr);
        std::filesystem::remove_all(dir);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kHeadlessFrame); ++i) Frame();
    }
    void Frame() {
        engine->Frame(kHeadlessFrame);
        PreferenceStore::Commit();
    }
};

}  // namespace wp::bench
