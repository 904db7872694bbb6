#pragma once
// The whole game, headless, on a screen after its opening has played:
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

    // screen: 1 the game, 0 home; opening: the seconds played before the benchmark starts.
    explicit HeadlessGame(const char* folder, int screen = 1, std::uint64_t seed = 11, float opening = 6.0f) {
        dir = (std::filesystem::temp_directory_path() / folder).string() + "/";
        std::filesystem::create_directories(dir);
        SessionOptions o;
        o.dataDir = dir;
        o.seed = seed;
        o.firstScreen = screen;
        o.prefsInMemory = true;
        o.writes = SessionOptions::Writes::Inline;
        o.services = false;
        session = std::make_unique<Session>(std::move(o));
        engine = &session->GetEngine();
        Run(opening);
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
