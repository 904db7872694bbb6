// Heap allocations of the game during play, after the first board: per move
// (the tap, every frame until the board takes a tap again, the save and the
// preference commits) and per frame, without drawing, drawn by the software
// renderer and drawn by GL at 1080x1920, in the classic game and the time mode.
// The goal is none: play must not touch the heap.
//   allocs_*   the game's own: calls of operator new
//   heap_*     every malloc of the process, the libraries' (SDL, the GL driver,
//              SQLite, FreeType) included
//   textures_per_move  textures the caches made
// WP_ALLOC_TRACE=1 prints the call stack of each counted operator new,
// WP_ALLOC_TRACE=heap of each malloc.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "AllocCounter.h"
#include "BenchGame.h"
#include "board/GameState.h"
#include "platform/sdl/KeptBackBuffer.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/TreeRenderer.h"

namespace wp::bench {
inline std::atomic<long> heapAllocations{0};
}  // namespace wp::bench

// Every library of the process allocates through these (the binary exports them).
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t n) {
    wp::bench::heapAllocations.fetch_add(1, std::memory_order_relaxed);
    wp::bench::Trace(wp::bench::TraceAt::Heap);
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    wp::bench::heapAllocations.fetch_add(1, std::memory_order_relaxed);
    wp::bench::Trace(wp::bench::TraceAt::Heap);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    wp::bench::heapAllocations.fetch_add(1, std::memory_order_relaxed);
    wp::bench::Trace(wp::bench::TraceAt::Heap);
    return __libc_realloc(p, n);
}
}

namespace {

using namespace wp;
using namespace wp::bench;

// Where a frame is drawn, if anywhere.
class Canvas {
  public:
    virtual ~Canvas() = default;
    virtual void Draw(Engine& engine) = 0;
    virtual std::uint64_t Textures() = 0;
};

class SoftwareCanvas : public Canvas {
  public:
    SoftwareCanvas() : screen_(1080, 1920, FontFiles::InFolder(FindAssetDir() + "/fonts")) {}
    void Draw(Engine& engine) override { screen_.Draw(engine); }
    std::uint64_t Textures() override { return screen_.Tree().TextureCreations(); }

  private:
    Offscreen screen_;
};

// The app's way: a hidden window, an accelerated renderer at the emulated
// screen's logical size, the picture kept between frames, a present after each frame.
class GlCanvas : public Canvas {
  public:
    GlCanvas() {
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("alloc_play", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer_) return;
        SDL_RenderSetLogicalSize(renderer_, 1080, 1920);
        tree_ =
            std::make_unique<TreeRenderer>(renderer_, FontFiles::InFolder(FindAssetDir() + "/fonts"), true);
        tree_->SetKeepPicture(KeepBackBuffer() ? TreeRenderer::Keep::Target : TreeRenderer::Keep::Texture);
    }
    ~GlCanvas() override {
        tree_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    bool Ok() const { return tree_ != nullptr; }
    void Draw(Engine& engine) override {
        tree_->Draw(engine);
        SDL_RenderPresent(renderer_);
    }
    std::uint64_t Textures() override { return tree_->TextureCreations(); }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TreeRenderer> tree_;
};

enum class Drawn { No, Software, Gl };

// One game at a time (its components are unique), drawn from its first frame
// on by both canvases, so the caches have seen the first board as a player's have.
struct Session {
    int mode;
    std::unique_ptr<BenchGame> game;
    std::unique_ptr<SoftwareCanvas> software;
    std::unique_ptr<GlCanvas> gl;

    explicit Session(int m) : mode(m) {
        software = std::make_unique<SoftwareCanvas>();
        gl = std::make_unique<GlCanvas>();
        if (!gl->Ok()) gl.reset();
        game = std::make_unique<BenchGame>(1, 11, 1080, 1920, m);
    }
    ~Session() {
        software.reset();
        gl.reset();
        game.reset();
    }
    Canvas* CanvasFor(Drawn d) {
        if (d == Drawn::Software) return software.get();
        if (d == Drawn::Gl) return gl.get();
        return nullptr;
    }
    void Frame(Canvas* canvas) {
        game->Frame();
        if (canvas) canvas->Draw(game->GetEngine());
    }
    void DrawnEverywhere() {
        game->Frame();
        software->Draw(game->GetEngine());
        if (gl) gl->Draw(game->GetEngine());
    }
};

enum class Kind { Group, Item };

// Starts a move; the counting starts before its tap, after the bench's own dealing.
void StartMove(BenchGame& g, Kind kind, long& allocs, long& heap) {
    auto restart = [&] {
        allocs = Allocations();
        heap = heapAllocations.load();
    };
    if (kind == Kind::Item) {
        // The armed items in turn, each on a fresh deal.
        static int next = 0;
        bool* const items[] = {&SKILL::BOMB, &SKILL::PAW, &SKILL::RAINBOW};
        g.DealColumnGroup();
        *items[next++ % 3] = true;
        restart();
        return g.Tap(5, 5);
    }
    if (g.TapAnyGroup()) return;
    // A board without moves: deal a ten-cat column and count from its tap.
    g.DealColumnGroup();
    restart();
    g.Tap(0, 4);
}

// Ended by main: left to the exit handlers, it would outlive the engine's own
// statics, made after it, and its engine would stop routines already gone.
std::unique_ptr<Session> session;

Session& Play(int mode) {
    if (session && session->mode == mode) return *session;
    session.reset();
    session = std::make_unique<Session>(mode);
    // The first board, drawn: played until no group is left, then a few of the
    // ten-cat columns the counted moves deal on it, so each animation of such a
    // move has played once. Every pool and cache is at its size.
    BenchGame& g = *session->game;
    for (int i = 0, columns = 0; i < 100 && columns < 5; ++i) {
        if (!g.TapAnyGroup()) {
            g.DealColumnGroup();
            g.Tap(0, 4);
            ++columns;
        }
        session->DrawnEverywhere();
        for (int f = 0; f < 1200 && g.Busy(); ++f) session->DrawnEverywhere();
    }
    for (int i = 0; i < 3; ++i) {  // and each item once
        long unused = 0, unusedHeap = 0;
        StartMove(g, Kind::Item, unused, unusedHeap);
        session->DrawnEverywhere();
        for (int f = 0; f < 1200 && g.Busy(); ++f) session->DrawnEverywhere();
    }
    return *session;
}

struct Counts {
    long moves = 0, frames = 0, allocs = 0, heap = 0, worstFrame = 0;
    std::uint64_t textures = 0;
    void Report(benchmark::State& state, bool drawn) const {
        auto per = [](double n, long d) { return n / double(std::max(d, 1l)); };
        state.counters["allocs_per_move"] = per(double(allocs), moves);
        state.counters["allocs_per_frame"] = per(double(allocs), frames);
        state.counters["worst_frame_allocs"] = double(worstFrame);
        state.counters["heap_per_move"] = per(double(heap), moves);
        state.counters["heap_per_frame"] = per(double(heap), frames);
        state.counters["frames_per_move"] = per(double(frames), moves);
        if (drawn) state.counters["textures_per_move"] = per(double(textures), moves);
    }
};

// One move from the tap until the board is still, each frame drawn on the canvas, if any.
void PlayMove(Session& s, Canvas* canvas, Counts& c, Kind kind = Kind::Group) {
    BenchGame& g = *s.game;
    long allocs = Allocations(), heap = heapAllocations.load();
    std::uint64_t textures = canvas ? canvas->Textures() : 0;
    StartMove(g, kind, allocs, heap);
    long frameStart = allocs;
    auto frame = [&] {
        s.Frame(canvas);
        long now = Allocations();
        c.worstFrame = std::max(c.worstFrame, now - frameStart);
        frameStart = now;
        ++c.frames;
    };
    frame();
    for (int i = 0; i < 1200 && g.Busy(); ++i) frame();
    c.allocs += Allocations() - allocs;
    c.heap += heapAllocations.load() - heap;
    if (canvas) c.textures += canvas->Textures() - textures;
    ++c.moves;
}

void BM_AllocsInPlay(benchmark::State& state, int mode, Drawn drawn, Kind kind = Kind::Group) {
    Session& s = Play(mode);
    Canvas* canvas = s.CanvasFor(drawn);
    if (drawn != Drawn::No && !canvas) return state.SkipWithError("no GL renderer");
    Counts c;
    tracing = true;
    for (auto _ : state) PlayMove(s, canvas, c, kind);
    tracing = false;
    c.Report(state, drawn != Drawn::No);
}
BENCHMARK_CAPTURE(BM_AllocsInPlay, Update, 0, Drawn::No)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocsInPlay, UpdateAndSoftwareDraw, 0, Drawn::Software)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocsInPlay, UpdateAndGlDraw, 0, Drawn::Gl)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Moves with an armed item: the bomb, the paw and the rainbow in turn.
BENCHMARK_CAPTURE(BM_AllocsInPlay, ItemUpdate, 0, Drawn::No, Kind::Item)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocsInPlay, ItemUpdateAndSoftwareDraw, 0, Drawn::Software, Kind::Item)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A frame with nothing happening on the board.
void BM_AllocsIdleFrame(benchmark::State& state) {
    Session& s = Play(0);
    s.game->Settle();
    long before = Allocations(), heap = heapAllocations.load();
    tracing = true;
    for (auto _ : state) s.game->Frame();
    tracing = false;
    state.counters["allocs_per_frame"] = double(Allocations() - before) / double(state.iterations());
    state.counters["heap_per_frame"] = double(heapAllocations.load() - heap) / double(state.iterations());
}
BENCHMARK(BM_AllocsIdleFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The time mode: its clock runs down every frame, its board saves to its own file.
BENCHMARK_CAPTURE(BM_AllocsInPlay, TimeModeUpdate, 1, Drawn::No)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocsInPlay, TimeModeUpdateAndSoftwareDraw, 1, Drawn::Software)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session.reset();
    return 0;
}
