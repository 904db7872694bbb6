#include "support/SoakRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"
#include "app/Services.h"
#include "board/GameState.h"
#include "content/RegisterScreens.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "gameui/TouchItemTutorials.h"
#include "persistence/SaveFiles.h"
#include "persistence/StringData.h"
#include "platform/LogSinks.h"
#include "platform/files/PosixSaveFiles.h"
#include "platform/prefs/SqlitePreferences.h"

namespace wp {

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::size_t kDistinctErrors = 50;

void ResetStatics() {
    ResetGameState();
    TouchItemTutorials::BOMBTUTORIALS = TouchItemTutorials::EXCHAGETUTORIALS = false;
    TouchItemTutorials::CATPAWTUTORIALS = TouchItemTutorials::CATRAINBOWTUTORIALS = false;
    TouchItemTutorials::CHECKTUTORIALS = false;
}

// Counts the game's error lines by text, so a long run keeps a few entries, not every line.
class ErrorTally : public LogSink {
  public:
    explicit ErrorTally(std::map<std::string, int>& into) : into_(into) { Log::AddSink(this); }
    ~ErrorTally() override { Log::RemoveSink(this); }
    void Write(LogLevel level, std::string_view line) override {
        if (level != LogLevel::Error) return;
        auto it = into_.find(std::string(line));
        if (it != into_.end())
            ++it->second;
        else if (into_.size() < kDistinctErrors)
            into_.emplace(std::string(line), 1);
    }

  private:
    std::map<std::string, int>& into_;
};

// The shipped stand-in settings, with the network switched off: the run
// reads the configuration the game carries and never meets a local server.
std::string OfflineSandbox(const std::string& assets, const std::string& dataDir) {
    nlohmann::json j = nlohmann::json::object();
    std::ifstream in(assets + "/ads-sandbox.json");
    if (in) j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) j = nlohmann::json::object();
    j["network_route"] = "offline";
    std::string path = dataDir + "ads-sandbox.json";
    std::ofstream(path) << j.dump(2);
    return path;
}

std::string TempDataDir() {
    std::string pattern = (fs::temp_directory_path() / "wp-soak-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string();
}

std::string MiB(std::uint64_t bytes) {
    char s[32];
    std::snprintf(s, sizeof s, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return s;
}

}  // namespace

std::string SoakResult::Summary() const {
    char s[512];
    std::snprintf(s, sizeof s,
                  "%d levels (%d won, %d lost, %d of them revived, %d fresh starts), %llu frames, "
                  "%.0f s of game time in %.1f s, RSS after the first level %s, after the warm-up %s, "
                  "peak after it %s, final %s, %zu violations",
                  levels, tally.wins, tally.losses, tally.revives, tally.freshStarts,
                  static_cast<unsigned long long>(frames), gameSeconds, wallSeconds, MiB(rssFirst).c_str(),
                  MiB(rssWarm).c_str(), MiB(rssPeak).c_str(), MiB(rssFinal).c_str(), violationCount);
    return s;
}

SoakResult RunSoak(const SoakOptions& options) {
    SoakResult result;
    const auto wallStart = std::chrono::steady_clock::now();
    ResetStatics();
    const std::string dataDir = TempDataDir();
    const std::string assets = std::string(WP_BINARY_DIR) + "/assets";

    ErrorTally errors(result.errorLines);
    FileSink logFile(dataDir + "log.txt");
    Log::AddSink(&logFile);
    {
        SqlitePreferences prefs(dataDir + "prefs.sqlite3");
        PreferenceStore::Install(&prefs);
        PosixSaveFiles files(dataDir);
        SaveFiles::Install(&files);
        Random::Seed(options.seed);
        // Before the first screen, so the first-run defaults leave it alone.
        PreferenceStore::SetInt(StringData::MODE, options.mode);

        std::unique_ptr<Services> services;  // outlives the engine, as in the game
        Engine engine;
        engine.SetScreen(1080, 1920);
        services = std::make_unique<Services>(
            engine, Services::Paths{dataDir, assets, "", OfflineSandbox(assets, dataDir)});
        RegisterScreens(engine);
        engine.LoadScreenNow(0);
        AutoPlayer& player = engine.PersistentRoot().CreateChild("AutoPlayer").AddComponent<AutoPlayer>();
        player.config.seed = options.seed;
        player.config.levels = options.levels;
        engine.Awaken();

        SoakChecker checker(engine);
        int ended = 0;
        while (!player.Done()) {
            engine.Frame(kFrame);
            PreferenceStore::Commit();
            checker.AfterFrame();
            const SoakChecker::Tally& t = checker.tally();
            if (t.wins + t.losses == ended) continue;
            ended = t.wins + t.losses;
            const std::uint64_t rss = ResidentBytes();
            if (ended == 1) result.rssFirst = rss;
            if (ended == options.warmupLevels) result.rssWarm = result.rssPeak = rss;
            if (ended > options.warmupLevels) result.rssPeak = std::max(result.rssPeak, rss);
        }
        result.rssFinal = ResidentBytes();
        result.rssPeak = std::max(result.rssPeak, result.rssFinal);
        result.levels = static_cast<int>(player.Results().size());
        result.stuck = player.Stuck();
        result.tally = checker.tally();
        result.frames = checker.FramesChecked();
        result.gameSeconds = engine.time();
        result.violationCount = checker.ViolationCount();
        result.violations = checker.Describe();
        PreferenceStore::Commit();
    }
    SaveFiles::Install(nullptr);
    PreferenceStore::Install(nullptr);
    Log::RemoveSink(&logFile);
    ResetStatics();
    std::error_code ec;
    if (!dataDir.empty()) fs::remove_all(dataDir, ec);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace wp
