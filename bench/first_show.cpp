// The slowest drawn frame while something hidden shows for the first time in
// a session: each praise banner as its group pops, and the first end-of-board
// panel. The game screen at 1080x1920 on the software renderer, drawn as the
// app draws it; beside it the frame the display gives (16.7 ms at 60 Hz).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "BenchGame.h"
#include "board/Talk.h"
#include "gameui/UIGame.h"
#include "platform/sdl/TreeRenderer.h"

namespace {

using namespace wp;
using namespace wp::bench;
using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60.0;

void BM_FirstShow(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame game;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
        {
            TreeRenderer tree(r, FontFiles::InFolder(FindAssetDir() + "/fonts"), true);
            // The slowest frame, update and drawing, over the next seconds.
            auto slowest = [&](float seconds) {
                double worst = 0;
                for (int i = 0; i < int(seconds * 60); ++i) {
                    auto t0 = Clock::now();
                    game.Frame();
                    tree.Draw(game.GetEngine());
                    worst =
                        std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                }
                return worst;
            };
            slowest(1.0f);  // the screen's first frames make what it shows
            state.counters["settled_ms"] = slowest(1.0f);
            Talk& talk = *CreatMap::Instance->talk;
            const std::pair<const char*, Element*> banners[] = {
                {"praise_cool_ms", talk.COOL()},
                {"praise_excellent_ms", talk.EXCELLENT()},
                {"praise_good_ms", talk.GOOD()},
                {"praise_wow_ms", talk.WOW()},
            };
            for (auto [name, banner] : banners) {
                talk.ActionTalk(banner);
                state.counters[name] = slowest(0.6f);
            }
            UIGame& ui = static_cast<UIGame&>(*CreatMap::Instance->uIGame);
            const auto madeBefore = tree.TextureCreations();
            ui.ActionGameWin();
            state.counters["first_panel_ms"] = slowest(0.8f);
            state.counters["panel_textures_made"] = double(tree.TextureCreations() - madeBefore);
            state.counters["panel_open_ms"] = slowest(0.5f);
            state.counters["floor_ms"] = kFrameMs;
            ui.AnimationClosePanel(ui.panelRewardCoin);
            slowest(0.5f);
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
    }
}
BENCHMARK(BM_FirstShow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
