// What the end of a board costs on the main loop: the no-move check that runs
// after every column pass (its worst case is a full board without a move, the
// whole grid scanned against itself), and a frame of the clearing sequence.
#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/PoolManager.h"
#include "engine/PreferenceStore.h"

namespace wp {
namespace {

struct Game : bench::HeadlessGame {
    Game() : HeadlessGame("wp-bench-end") {}

    // Four colours in a pattern where no two neighbours match.
    void DealNoMove() {
        CreatMap& board = *CreatMap::Instance;
        PoolManager& pools = *PoolManager::Instance;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                CatItem* cell = board.getCat(r, c);
                const CatType& t = pools.pool[1 + (r + 2 * c) % 4].type;
                cell->cat = CatType{t.typeCat, t.CatNormal, t.CatSmile, cell->cat.idX, cell->cat.idY};
                cell->GetElement().GetImage()->color = Color::White();
            }
    }
};

void BM_CheckEndGameFullBoard(benchmark::State& state) {
    Game game;
    game.DealNoMove();
    CreatMap& board = *CreatMap::Instance;
    for (auto _ : state) benchmark::DoNotOptimize(board.CheckEndGame());
}
BENCHMARK(BM_CheckEndGameFullBoard);

// One frame while the lose sequence clears a full board, one cat at a time.
void BM_ClearingFrame(benchmark::State& state) {
    Game game;
    PreferenceStore::SetInt("NEXT", 1);  // no revive offer: the lose sequence starts at once
    for (auto _ : state) {
        state.PauseTiming();
        game.DealNoMove();
        GAMEINFO::GAMELOSE = false;
        CreatMap::Instance->CheckActionGameLose();
        game.Run(0.5f);
        state.ResumeTiming();
        for (int i = 0; i < 60; ++i) game.Frame();
        state.PauseTiming();
        // Stop the sequence and deal a fresh board for the next round.
        CreatMap::Instance->RemoveCatitem([] { CreatMap::Instance->ActionCreatCat(); });
        game.Run(3.0f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_ClearingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wp

BENCHMARK_MAIN();
