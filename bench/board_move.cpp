// What one move costs on the main loop: a tap on a group of cats played out
// through its pops, falls and column pass, frame by frame, headless.
#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/PoolManager.h"

namespace wp {
namespace {

struct Game : bench::HeadlessGame {
    Game() : HeadlessGame("wp-bench-board") {}

    // Column 4 all yellow, the rest without a move but a yellow pair in the
    // bottom-right corner: a ten-cat group that empties a column, so every
    // stage of the move runs, and a board that stays in play (no end panel).
    void Deal() {
        CreatMap& board = *CreatMap::Instance;
        PoolManager& pools = *PoolManager::Instance;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                CatItem* cell = board.getCat(r, c);
                int kind = c == 4 || (r == 9 && c >= 8) ? 0 : 1 + (r + 2 * c) % 4;
                cell->cat = CatType{pools.pool[kind].type.typeCat, pools.pool[kind].type.CatNormal,
                                    pools.pool[kind].type.CatSmile, cell->cat.idX, cell->cat.idY};
                cell->GetElement().GetImage()->color = Color::White();
            }
    }
};

void BM_GroupMove(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        game.Deal();
        state.ResumeTiming();
        Vec2 at = CreatMap::Instance->getCat(0, 4)->GetElement().Position().XY();
        game.engine->PointerDown(at);
        game.engine->PointerUp(at);
        game.Run(2.5f);  // ten pops, the settle step, the column pass and its slide
    }
    state.SetLabel("150 frames per move");
}
BENCHMARK(BM_GroupMove)->Unit(benchmark::kMillisecond);

void BM_GravityPass(benchmark::State& state) {
    Game game;
    CreatMap& board = *CreatMap::Instance;
    for (auto _ : state) {
        state.PauseTiming();
        game.Deal();
        for (int c = 0; c < 10; ++c)
            board.getCat(9, c)->cat.typeCat = CatType::CATEMPTY;  // a whole row to rise
        state.ResumeTiming();
        benchmark::DoNotOptimize(board.GravityPass([](const CatList&) {}));
        state.PauseTiming();
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                board.catItems(r, c)->cat.idX = r;
                board.catItems(r, c)->cat.idY = c;
            }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GravityPass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wp

BENCHMARK_MAIN();
