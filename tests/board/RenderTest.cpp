// Draws the game screen with the software renderer: what the player sees of
// the board follows the logical grid.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "platform/sdl/Offscreen.h"
#include "tests/board/BoardTestUtil.h"

namespace wp {
namespace {

using Patch = std::array<Uint32, 25>;

// A 5x5 block of pixels around where a cell's centre is drawn, 10 pixels apart.
Patch PatchAt(Engine& engine, Offscreen& canvas, CatItem& cell) {
    Vec2 p = engine.RootToScreen(cell.GetElement().Position().XY());
    SDL_Surface* s = canvas.Surface();
    Patch out{};
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int x = int(p.x) + 10 * dx, y = int(p.y) + 10 * dy;
            auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            out[(dy + 2) * 5 + dx + 2] = reinterpret_cast<const Uint32*>(row)[x];
        }
    return out;
}

TEST(Render, PoppedCellsVanishAndTheRestStayDrawn) {
    // A pair left elsewhere keeps the board in play, so no end panel covers it.
    ReadyBoard b(Paint(Paint(NoMoveBoard(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 'Y'), {{9, 8}, {9, 9}}, 'Y'));
    Offscreen canvas(b.h.GetEngine().ScreenWidth(), b.h.GetEngine().ScreenHeight(),
                     FontFiles::InFolder(std::string(WP_BINARY_DIR) + "/assets/fonts"));
    ASSERT_TRUE(canvas.Ok()) << canvas.Error();

    canvas.Draw(b.h.GetEngine());
    std::array<std::array<Patch, 10>, 10> before;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) before[r][c] = PatchAt(b.h.GetEngine(), canvas, *b.h.Cell(r, c));

    b.h.Tap(0, 0);
    b.h.RunFor(2.6f);  // pops, praise, the floating number and the bursts are all over
    canvas.Draw(b.h.GetEngine());
    std::array<std::array<Patch, 10>, 10> after;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) after[r][c] = PatchAt(b.h.GetEngine(), canvas, *b.h.Cell(r, c));

    // What the tray shows with no cell at all over it.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) b.h.Cell(r, c)->GetElement().SetActive(false);
    canvas.Draw(b.h.GetEngine());
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            if (r < 2 && c < 2) {
                EXPECT_EQ(after[r][c], PatchAt(b.h.GetEngine(), canvas, *b.h.Cell(r, c)))
                    << "popped cat still drawn at " << r << "," << c;
                EXPECT_NE(after[r][c], before[r][c]);
            } else {
                EXPECT_EQ(after[r][c], before[r][c]) << "cat at " << r << "," << c << " changed";
            }
        }
}

}  // namespace
}  // namespace wp
