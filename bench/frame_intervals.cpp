// Frame intervals in a real window: a scripted session that opens every panel
// (leaderboard, wheel, prize, shop, pause, reward, stage clear, tutorial card,
// revive, lose) with the emulated phone at 720x1280, 1080x1920 and 1440x3200,
// in one window on its own Xvfb. Reported: the longest frame after the home
// screen's first, and the longest frame of the step in which each panel
// opens (a tap that ends a board, say, until its panel has come in). A frame is the loop's work: input,
// update, draw and present, and the frame's writes; the pacing sleep is not in it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

#include "BenchGame.h"
#include "RealWindow.h"
#include "Spawn.h"
#include "board/GameState.h"
#include "platform/sdl/DesktopBackend.h"

namespace {

using namespace wp;
using namespace wp::bench;

// Board letters for a level won or lost by the pair in the corner.
constexpr const char* kLastPair =
    "set board PGPGPGPGPG BWBWBWBWBW GPGPGPGPGP WBWBWBWBWB PGPGPGPGPG BWBWBWBWBW GPGPGPGPGP WBWBWBWBWB "
    "PGPGPGPGPG YYBWBWBWBW";

struct Step {
    const char* name;        // reported under this name; null: a step between panels
    bool (*shown)(Engine&);  // whether its panel has opened; null: nothing to open
    std::vector<std::string> commands;
    float seconds;  // played after the commands
};

bool Shown(Engine& engine, const char* name) {
    Element* e = engine.FindByName(name);
    return e && e->ActiveInHierarchy();
}

const std::vector<Step>& Tour() {
    static const std::vector<Step> steps = {
        {"leaderboard", [](Engine& e) { return Shown(e, "PanelRank"); }, {"click OnClickButtonRank"}, 1.5f},
        {nullptr, nullptr, {"click OnClickCloseRank"}, 1},
        {"wheel", [](Engine& e) { return Shown(e, "PanelSpin"); }, {"click OnClickButtonSpin"}, 1.5f},
        {"prize", [](Engine& e) { return Shown(e, "PanelGif"); }, {"click OnClickStartWheelRotation"}, 6},
        {nullptr, nullptr, {"click OnClickClaimReward"}, 2},
        {nullptr, nullptr, {"click OnClickCloseButtonSpin"}, 1},
        {"board_screen", nullptr, {"click OnClickNewGameButton"}, 4},
        {"shop", [](Engine& e) { return Shown(e, "Shop"); }, {"click OnClickButtonShop"}, 1.5f},
        {nullptr, nullptr, {"click OnClickCloseShop"}, 1},
        {"pause", [](Engine& e) { return Shown(e, "Pause"); }, {"click OnClickPauseGame"}, 1.5f},
        {nullptr, nullptr, {"click OnClickUnPauseGame"}, 1},
        {nullptr, nullptr, {"pref set SCORETARGET 0", kLastPair}, 0.2f},
        {"revive", [](Engine& e) { return Shown(e, "PanelRewardScore"); }, {"tap 9 0"}, 2.5f},
        {"lose", [](Engine& e) { return Shown(e, "Lose"); }, {"click OnClickSkipRewardScore"}, 15},
        {nullptr, nullptr, {"click OnClickButtonContinue"}, 4},
        {nullptr, nullptr, {"pref set SCORETARGET 12400", kLastPair}, 0.2f},
        {"reward", [](Engine& e) { return Shown(e, "PanelRewardCoin"); }, {"tap 9 0"}, 2.5f},
        {"stage_clear", [](Engine& e) { return Shown(e, "StagePanel"); }, {"click OnClickSkipRewardCoin"}, 4},
        {"tutorial_card", [](Engine&) { return TouchItemTutorials::CATPAWTUTORIALS; }, {}, 13},
    };
    return steps;
}

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The child, in the X server's window: prints "<panel>_ms N" for each step
// that opens a panel, and "longest_ms N".
int Play(int w, int h) {
    BenchGame game(0, 5, w, h);
    DesktopBackend backend(DesktopBackend::Config{w, h, 60}, FontFiles::InFolder(FindAssetDir() + "/fonts"));
    if (!backend.Ok()) {
        std::fprintf(stderr, "no window: %s\n", backend.Error().c_str());
        return 1;
    }
    Engine& engine = game.GetEngine();
    // The home screen's first frame: everything it shows is rasterised in it.
    backend.PollEvents(engine);
    game.Frame();
    backend.Present(engine);
    double longest = 0;
    auto frame = [&] {
        auto t0 = std::chrono::steady_clock::now();
        backend.PollEvents(engine);
        game.Frame();
        backend.Present(engine);
        const double ms = Ms(t0);
        longest = std::max(longest, ms);
        // Paced as the game's loop is: a frame held back behind the last picture draws
        // nothing, and unpaced it would play the step through without showing it.
        backend.AwaitNextFrame(engine, false);
        return ms;
    };
    for (int i = 0; i < 60; ++i) frame();
    for (const Step& step : Tour()) {
        for (const std::string& c : step.commands) {
            if (std::string err = engine.Script().Execute(c); !err.empty()) {
                std::fprintf(stderr, "%s: %s\n", c.c_str(), err.c_str());
                return 1;
            }
        }
        double opening = 0;
        const int frames = static_cast<int>(step.seconds / kFrame);
        bool shown = !step.shown;
        for (int i = 0; i < frames; ++i) {
            opening = std::max(opening, frame());
            shown = shown || step.shown(engine);
        }
        if (!shown) {
            std::fprintf(stderr, "%s did not open\n", step.name);
            return 1;
        }
        if (step.name) std::printf("%s_ms %.2f\n", step.name, opening);
    }
    std::printf("longest_ms %.2f\n", longest);
    std::fflush(stdout);
    return 0;
}

void BM_FrameIntervals(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string self = (ExeDir() / "frame_intervals").string();
    for (auto _ : state) {
        XServer x;
        if (x.display.empty()) {
            state.SkipWithError("no Xvfb");
            break;
        }
        Spawned g = Spawn({self, "--tour", std::to_string(w), std::to_string(h)}, x.Env(), "longest_ms");
        if (!g.ok) {
            state.SkipWithError("the tour failed");
            break;
        }
        std::map<std::string, double> figures;
        char name[64];
        double ms;
        for (const char* at = g.output.c_str(); std::sscanf(at, "%63s %lf", name, &ms) == 2;) {
            figures[name] = ms;
            at = std::strchr(at, '\n');
            if (!at) break;
            ++at;
        }
        for (const auto& [key, value] : figures) state.counters[key] = value;
        state.counters["goal_ms"] = 1000.0 / 30;
    }
}
BENCHMARK(BM_FrameIntervals)
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Args({1440, 3200})
    ->Apply(RealWindowRuns);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--tour") == 0) return Play(std::atoi(argv[2]), std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
