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
#include "app/MallocTuning.h"
#include "app/Session.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace wp {

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::size_t kDistinctErrors = 50;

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

// Ten rows of five colours stepping by one across and by three down: no two
// neighbours alike, but for the pair at the bottom left.
std::string PoorBoard() {
    static constexpr char kColours[] = "YPBGW";
    std::string rows;
    for (int r = 0; r < 10; ++r) {
        rows += ' ';
        for (int c = 0; c < 10; ++c) rows += kColours[(r * 3 + (c == 1 && r == 9 ? 0 : c)) % 5];
    }
    return rows;
}

// The staged bad luck and absences of SoakOptions, acting when a board is dealt.
class Mishaps {
  public:
    Mishaps(const SoakOptions& o, AutoPlayer& player) : o_(o), player_(player) {}

    void AfterFrame(Engine& engine, const SoakChecker::Tally& t, SoakResult& result) {
        CreatMap* board = CreatMap::Instance;
        const bool reTime = board && board->ReTime;
        const bool dealt = reTime && !lastReTime_;
        lastReTime_ = reTime;
        if (holding_ && (GAMEINFO::GAMELOSE || !board)) {
            player_.GetElement().SetActive(true);
            holding_ = false;
        }
        if (t.freshStarts > freshStarts_) {
            freshStarts_ = t.freshStarts;
            poorRun_ = false;
            // Back at the controls and past the lose panel: the usual patience again.
            if (!holding_) player_.config.stallSeconds = stallSeconds_;
        }
        if (!dealt) return;
        ++dealt_;
        if (o_.poorEvery > 0 && dealt_ % o_.poorEvery == 0) poorRun_ = true;
        if (o_.mode == 1 && o_.clockOutEvery > 0 && dealt_ % o_.clockOutEvery == 0 && !poorRun_) {
            // The clock's 300 s pass without a tap; the player must not take that for being stuck.
            player_.GetElement().SetActive(false);
            player_.config.stallSeconds = 1e9f;
            holding_ = true;
            ++result.clockOuts;
        } else if (poorRun_) {
            std::string error = engine.Script().Execute("set board" + PoorBoard());
            if (error.empty())
                ++result.poorBoards;
            else
                Log::Error("Soak could not stage a board: " + error);
        }
    }

  private:
    const SoakOptions& o_;
    AutoPlayer& player_;
    const float stallSeconds_ = AutoPlayer::Config{}.stallSeconds;
    bool lastReTime_ = false, holding_ = false, poorRun_ = false;
    int dealt_ = 0, freshStarts_ = 0;
};

}  // namespace

std::string SoakResult::Summary() const {
    char s[512];
    std::snprintf(s, sizeof s,
                  "%d levels (%d won, %d lost, %d of them revived, %d fresh starts; staged: %d single-pair "
                  "boards, %d clock-outs), %llu frames, "
                  "%.0f s of game time in %.1f s, RSS after the first level %s, after the warm-up %s, "
                  "peak after it %s, final %s, %zu violations",
                  levels, tally.wins, tally.losses, tally.revives, tally.freshStarts, poorBoards, clockOuts,
                  static_cast<unsigned long long>(frames), gameSeconds, wallSeconds, MiB(rssFirst).c_str(),
                  MiB(rssWarm).c_str(), MiB(rssPeak).c_str(), MiB(rssFinal).c_str(), violationCount);
    return s;
}

SoakResult RunSoak(const SoakOptions& options) {
    // The heap set up as the game's own binary sets it: the music, made and
    // given back as the screens change, otherwise leaves the default heap's
    // holes behind, which is not what a player's game keeps.
    TuneMalloc();
    SoakResult result;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::string dataDir = TempDataDir();
    const std::string assets = std::string(WP_BINARY_DIR) + "/assets";

    ErrorTally errors(result.errorLines);
    {
        SessionOptions o;
        o.dataDir = dataDir;
        o.seed = options.seed;
        o.mode = options.mode;
        o.logToFile = true;
        o.assetDir = assets;
        o.sandboxFile = OfflineSandbox(assets, dataDir);
        Session session(std::move(o));
        Engine& engine = session.GetEngine();
        AutoPlayer& player = session.AddPlayer(options.seed, options.levels);

        SoakChecker checker(engine);
        Mishaps mishaps(options, player);
        int ended = 0;
        while (!player.Done()) {
            session.Step(kFrame);
            checker.AfterFrame();
            const SoakChecker::Tally& t = checker.GetTally();
            mishaps.AfterFrame(engine, t, result);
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
        result.tally = checker.GetTally();
        result.frames = checker.FramesChecked();
        result.gameSeconds = engine.Time();
        result.violationCount = checker.ViolationCount();
        result.violations = checker.Describe();
        session.Finish();
    }
    std::error_code ec;
    if (!dataDir.empty()) fs::remove_all(dataDir, ec);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace wp
