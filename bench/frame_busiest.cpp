// One frame of the game screen at its busiest: a group of ten popping, with
// its coin and score counters running, falls, pop effects, the praise banner
// and the floating number. The update alone; then the drawing alone at
// 1080x1920 on the software and on the GL renderer, each beside a bare SDL2
// loop drawing the same number of sprites of the same sizes on the same
// renderer (the floor), in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#include "BenchGame.h"
#include "platform/sdl/TreeRenderer.h"

namespace {

using namespace wp;
using namespace wp::bench;
using Clock = std::chrono::steady_clock;

constexpr int kW = 1080, kH = 1920;

BenchGame& Game() {
    static BenchGame game;
    return game;
}

enum class Move { Group, Bomb };

// Back to a settled board, deal the ten-cat column and tap it (or drop a bomb
// in the middle of the board).
void StartMove(Move move) {
    BenchGame& g = Game();
    g.Settle();
    g.Run(1.0f);  // effects and numbers back in their pools
    g.DealColumnGroup();
    if (move == Move::Bomb) {
        SKILL::BOMB = true;
        g.Tap(4, 4);
    } else {
        g.Tap(0, 4);
    }
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The frame of the move whose update costs most, found once by timing every
// frame of a few moves on the main thread's clock (the fastest of the tries
// counts, to shed noise). A frame that waits on the disk (the save after the
// move) is measured on its own below.
int BusiestFrame(Move move) {
    static int busiest[2] = {-1, -1};
    int& b = busiest[int(move)];
    if (b >= 0) return b;
    b = [move] {
        constexpr int kFrames = 180;
        std::vector<double> best(kFrames, 1e9);
        for (int trial = 0; trial < 5; ++trial) {
            StartMove(move);
            for (int f = 0; f < kFrames; ++f) {
                double t0 = ThreadSeconds();
                Game().Frame();
                best[f] = std::min(best[f], ThreadSeconds() - t0);
            }
        }
        if (getenv("WP_BENCH_PROFILE"))
            for (int f = 0; f < kFrames; ++f) std::fprintf(stderr, "frame %d: %.1f us\n", f, best[f] * 1e6);
        return int(std::max_element(best.begin(), best.end()) - best.begin());
    }();
    return b;
}

// Plays the move up to the busiest frame, which is left for the caller to run.
void ToBusiestFrame(Move move) {
    int k = BusiestFrame(move);
    StartMove(move);
    for (int f = 0; f < k; ++f) Game().Frame();
}

int LiveParticles(Engine& engine) {
    int n = 0;
    engine.ForEachVisible([&](Element& e) {
        for (auto& c : e.Components())
            if (auto* fx = dynamic_cast<const ParticleEffect*>(c.get()); fx && fx->Enabled())
                n += fx->AliveCount();
    });
    return n;
}

// The frame as BenchGame plays it; the counters split its wall time into the
// update, the wait for the board writer (which the app spends drawing) and the
// preference commit.
void UpdateBusiestFrame(benchmark::State& state, Move move) {
    int k = BusiestFrame(move);
    StepTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        ToBusiestFrame(move);
        state.ResumeTiming();
        Game().GetSession().Step(kFrame, &times);
    }
    const double n = double(state.iterations());
    state.counters["update_us"] = times.frame / n * 1e6;
    state.counters["board_wait_us"] = times.boardWait / n * 1e6;
    state.counters["commit_us"] = times.commit / n * 1e6;
    state.counters["frame_of_move"] = k;
    state.counters["tweens"] = Game().GetEngine().Tweens().LiveCount();
    state.counters["routines"] = Game().GetEngine().Routines().LiveCount();
    state.counters["particles"] = LiveParticles(Game().GetEngine());
}
void BM_UpdateBusiestFrame_Group(benchmark::State& state) {
    UpdateBusiestFrame(state, Move::Group);
}
BENCHMARK(BM_UpdateBusiestFrame_Group)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_UpdateBusiestFrame_Bomb(benchmark::State& state) {
    UpdateBusiestFrame(state, Move::Bomb);
}
BENCHMARK(BM_UpdateBusiestFrame_Bomb)->Iterations(300)->Unit(benchmark::kMicrosecond);

// What a bare program would hold: one texture per distinct size, a disc of
// opaque pixels in a clear square like the game's sprites.
class Floor {
  public:
    Floor(SDL_Renderer* r, const std::vector<TreeRenderer::Copy>& copies) : r_(r), copies_(copies) {
        for (const auto& c : copies) {
            auto& tex = textures_[{c.texW, c.texH}];
            if (tex) continue;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.texW, c.texH, 32, SDL_PIXELFORMAT_RGBA32);
            auto* px = static_cast<Uint32*>(s->pixels);
            float rx = c.texW / 2.f, ry = c.texH / 2.f;
            for (int y = 0; y < c.texH; ++y)
                for (int x = 0; x < c.texW; ++x) {
                    float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
                    px[y * s->pitch / 4 + x] = dx * dx + dy * dy <= 1 ? 0xff4dd3ffu : 0u;
                }
            tex = SDL_CreateTextureFromSurface(r, s);
            SDL_FreeSurface(s);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
    }
    ~Floor() {
        for (auto& [size, tex] : textures_) SDL_DestroyTexture(tex);
    }
    void Draw() {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        for (const auto& c : copies_) {
            SDL_Texture* tex = textures_[{c.texW, c.texH}];
            SDL_SetTextureAlphaMod(tex, c.alpha);
            SDL_FRect dst{c.x, c.y, c.w, c.h};
            SDL_RenderCopyExF(r_, tex, nullptr, &dst, c.angle, nullptr, SDL_FLIP_NONE);
        }
    }

  private:
    SDL_Renderer* r_;
    std::vector<TreeRenderer::Copy> copies_;
    std::map<std::pair<int, int>, SDL_Texture*> textures_;
};

// Until the pixels are read back, a GL renderer has only queued the work.
void Finish(SDL_Renderer* r) {
    Uint32 pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderFlush(r);
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

void DrawBesideFloor(benchmark::State& state, SDL_Renderer* r) {
    TreeRenderer tree(r, FontFiles::InFolder(FindAssetDir() + "/fonts"), true);
    ToBusiestFrame(Move::Group);
    Game().Frame();
    for (int i = 0; i < 3; ++i) tree.Draw(Game().GetEngine());  // rasterise what this frame shows
    std::vector<TreeRenderer::Copy> copies;
    tree.RecordCopies(&copies);
    tree.Draw(Game().GetEngine());
    tree.RecordCopies(nullptr);
    Floor floor(r, copies);
    floor.Draw();
    Finish(r);
    auto made = tree.TextureCreations();
    double gameS = 0, floorS = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        tree.Draw(Game().GetEngine());
        Finish(r);
        auto t1 = Clock::now();
        floor.Draw();
        Finish(r);
        auto t2 = Clock::now();
        double g = std::chrono::duration<double>(t1 - t0).count();
        gameS += g;
        floorS += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(g);
    }
    double n = double(state.iterations());
    state.counters["game_us"] = gameS / n * 1e6;
    state.counters["floor_us"] = floorS / n * 1e6;
    state.counters["x_floor"] = gameS / floorS;
    state.counters["sprites"] = double(copies.size());
    state.counters["textures_made"] = double(tree.TextureCreations() - made);
}

// The same frame reached in play: every frame of the move drawn, as the app
// does, so what the busiest frame must make new (a counter's new value) is
// made inside the timed draw. The floor copies what that frame drew.
void DrawInPlayBesideFloor(benchmark::State& state, SDL_Renderer* r) {
    TreeRenderer tree(r, FontFiles::InFolder(FindAssetDir() + "/fonts"), true);
    const int k = BusiestFrame(Move::Group);
    double gameS = 0, floorS = 0;
    std::uint64_t made = 0;
    std::size_t sprites = 0;
    for (auto _ : state) {
        StartMove(Move::Group);
        for (int f = 0; f <= k; ++f) {
            Game().Frame();
            if (f < k) {
                tree.Draw(Game().GetEngine());
                Finish(r);  // each frame's GL work done in its own frame, as a present would
            }
        }
        std::vector<TreeRenderer::Copy> copies;
        tree.RecordCopies(&copies);
        auto before = tree.TextureCreations();
        auto t0 = Clock::now();
        tree.Draw(Game().GetEngine());
        Finish(r);
        double g = std::chrono::duration<double>(Clock::now() - t0).count();
        tree.RecordCopies(nullptr);
        made += tree.TextureCreations() - before;
        sprites = copies.size();
        Floor floor(r, copies);
        auto t1 = Clock::now();
        floor.Draw();
        Finish(r);
        floorS += std::chrono::duration<double>(Clock::now() - t1).count();
        gameS += g;
        state.SetIterationTime(g);
    }
    double n = double(state.iterations());
    state.counters["game_us"] = gameS / n * 1e6;
    state.counters["floor_us"] = floorS / n * 1e6;
    state.counters["x_floor"] = gameS / floorS;
    state.counters["sprites"] = double(sprites);
    state.counters["textures_made"] = double(made) / n;
}

template <void (*Draw)(benchmark::State&, SDL_Renderer*)>
void OnSoftware(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    Draw(state, r);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

template <void (*Draw)(benchmark::State&, SDL_Renderer*)>
void OnGL(benchmark::State& state) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no offscreen video");
    SDL_Window* w = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name) != "opengl") {
        state.SkipWithError("no GL renderer");
    } else {
        SDL_RenderSetLogicalSize(r, kW, kH);
        Draw(state, r);
    }
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_DrawBusiestFrame_Software(benchmark::State& state) {
    OnSoftware<DrawBesideFloor>(state);
}
BENCHMARK(BM_DrawBusiestFrame_Software)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DrawBusiestFrame_GL(benchmark::State& state) {
    OnGL<DrawBesideFloor>(state);
}
BENCHMARK(BM_DrawBusiestFrame_GL)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DrawBusiestFrameInPlay_Software(benchmark::State& state) {
    OnSoftware<DrawInPlayBesideFloor>(state);
}
BENCHMARK(BM_DrawBusiestFrameInPlay_Software)->UseManualTime()->Iterations(8)->Unit(benchmark::kMicrosecond);

void BM_DrawBusiestFrameInPlay_GL(benchmark::State& state) {
    OnGL<DrawInPlayBesideFloor>(state);
}
BENCHMARK(BM_DrawBusiestFrameInPlay_GL)->UseManualTime()->Iterations(8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
