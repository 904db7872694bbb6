#pragma once
// The game as the app runs it, in the benchmark's own process: the app's
// session with its preference database and saved boards in a temporary
// folder, the services, the game screen, fixed frame times.
// Included by one source per binary.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Session.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/PoolManager.h"
#include "engine/Engine.h"
#include "platform/sdl/AssetDir.h"

namespace wp::bench {

constexpr float kFrame = 1.0f / 60.0f;

struct TempFolder {
    std::string path;  // ends with a separator
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wp-bench-XXXXXX").string();
        path = std::string(::mkdtemp(pattern.data())) + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

class BenchGame {
  public:
    // mode: 0 the classic game, 1 the time mode.
    explicit BenchGame(int screen = 1, std::uint64_t seed = 11, int width = 1080, int height = 1920,
                       int mode = 0)
        : session_(Options(folder_.path, screen, seed, width, height, mode)) {
        Run(6.0f);  // the build and the drop-in
    }

    Engine& GetEngine() { return session_.GetEngine(); }
    Session& GetSession() { return session_; }

    // One frame of the app's loop without the drawing: with nothing to draw,
    // the wait for the frame's board writes follows the update at once.
    void Frame() { session_.Step(kFrame); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) Frame();
    }
    bool Busy() const { return TouchCat::touchCat; }
    // Plays frames until the board takes a tap again; false if it never does.
    bool Settle(int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && Busy(); ++i) Frame();
        return !Busy();
    }

    // Column 4 all yellow, the rest without a move: a ten-cat group that
    // empties a column, so every stage of a move runs.
    void DealColumnGroup() {
        CreatMap& board = *CreatMap::Instance;
        PoolManager& pools = *PoolManager::Instance;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                CatItem* cell = board.catItems(r, c);
                cell->cat.idX = r;
                cell->cat.idY = c;
                int kind = c == 4 ? 0 : 1 + (r + 2 * c) % 4;
                const CatType& t = pools.pool[static_cast<std::size_t>(kind)].type;
                cell->cat = CatType{t.typeCat, t.CatNormal, t.CatSmile, r, c};
                cell->checkCat = false;
                cell->GetElement().GetImage()->sprite = t.CatNormal;
                cell->GetElement().GetImage()->color = Color::White();
                cell->GetElement().localScale = {1, 1, 1};
                cell->GetElement().SetLocalPosition(Vec3(board.PlaceOf(*cell), 0));
            }
    }

    void Tap(int row, int col) {
        Vec2 at = CreatMap::Instance->getCat(row, col)->GetElement().Position().XY();
        GetEngine().PointerDown(at);
        GetEngine().PointerUp(at);
    }
    // Taps the first cat that has a neighbour of its colour; false when the board has no move.
    bool TapAnyGroup() {
        CreatMap& b = *CreatMap::Instance;
        for (int r = 0; r < b.Row; ++r)
            for (int c = 0; c < b.Col; ++c) {
                CatItem* x = b.getCat(r, c);
                if (!x || x->IsEmpty()) continue;
                for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                    CatItem* n = b.getCat(r + dr, c + dc);
                    if (n && n->cat.typeCat == x->cat.typeCat) {
                        Tap(r, c);
                        return true;
                    }
                }
            }
        return false;
    }

  private:
    static SessionOptions Options(const std::string& folder, int screen, std::uint64_t seed, int width,
                                  int height, int mode) {
        SessionOptions o;
        o.dataDir = folder;
        o.width = width;
        o.height = height;
        o.seed = seed;
        o.firstScreen = screen;  // 1: the game screen, 0: the home screen
        if (mode != 0) o.mode = mode;
        o.assetDir = FindAssetDir();
        return o;
    }

    TempFolder folder_;
    Session session_;
};

}  // namespace wp::bench
