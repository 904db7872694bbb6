#pragma once
// The whole game, headless, on the game screen after its opening has played:
// preferences in memory, save files in a scratch folder removed afterwards.
// Lighter than BenchGame: no services, no synced files.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Session.h"
#include "engine/Engine.h"

namespace wp::bench {

inline constexpr float kHeadlessFrame = 1.0f / 60.0f;

struct HeadlessGame {
    std::string dir;
    std::unique_ptr<Session> session;
    Engine* engine = nullptr;

    explicit HeadlessGame(const char* folder) {
        dir = (std::filesystem::temp_directory_path() / folder).string() + "/";
        std::filesystem::create_directories(dir);
        SessionOptions o;
        o.dataDir = dir;
        o.seed = 11;
        o.firstScreen = 1;
        o.prefsInMemory = true;
        o.writes = SessionOptions::Writes::Inline;
        o.services = false;
        session = std::make_unique<Session>(std::move(o));
        engine = &session->engine();
        Run(6.0f);
    }
    ~HeadlessGame() {
        session.reset();
        std::filesystem::remove_all(dir);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kHeadlessFrame); ++i) Frame();
    }
    void Frame() { session->Step(kHeadlessFrame); }
};

}  // namespace wp::bench
