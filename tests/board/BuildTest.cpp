/*
 * Checks how a board is built: the colour bag, the cell positions, the drop-in and its tap lock,
 * seeding, the choice of screen record and the layout on many screen sizes. All but the resolution
 * test create a GameHarness and move its time forward by hand where they need a board. The pools,
 * the screen records and the lock are reached through static members, so the drop-in tests set the
 * lock themselves before time runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "board/FixScreen.h"
#include "board/GameState.h"
#include "content/Layouts.h"
#include "engine/Log.h"
#include "tests/board/BoardTestUtil.h"

namespace wp {
namespace {

// One level and the share of the 100 bag entries that its dominant colour must get.
struct BagCase {
    int level;
    int dominant;  // copies of the dominant colour; 0 when it sits out
};
// PrintToStringParamName turns this text into the test's name, so it may hold only letters, digits
// and underscores and must differ between cases.
void PrintTo(const BagCase& c, std::ostream* os) {
    *os << "level" << c.level;
}

class ColourBag : public ::testing::TestWithParam<BagCase> {};

TEST_P(ColourBag, DominantShareFollowsTheLevel) {
    GameHarness h;
    // The level has to be stored before PerCentCat fills the bag for it.
    PreferenceStore::SetInt(StringData::CURRENT, GetParam().level);
    PoolManager& pools = *PoolManager::Instance;
    pools.PerCentCat();
    ASSERT_EQ(pools.catPercent.size(), 100u);
    std::map<int, int> counts;
    for (int k : pools.catPercent) ++counts[k];
    if (GetParam().dominant > 0) {
        EXPECT_EQ(counts.size(), 5u);
        // Finds the dominant colour by its count, since the case gives its share and not its
        // number. At level 0 it has 36 entries, which leaves 64 for the other four colours
        // together.
        int most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                       return a.second < b.second;
                   })->second;
        EXPECT_EQ(most, GetParam().dominant);
        // The dominant copies come first, then the others.
        EXPECT_TRUE(std::all_of(pools.catPercent.begin(), pools.catPercent.begin() + GetParam().dominant,
                                [&](int k) { return k == pools.catPercent[0]; }));
    } else {
        // With the dominant colour sitting out, the 100 entries are shared by the four others.
        EXPECT_EQ(counts.size(), 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(Build, ColourBag, ::testing::Values(BagCase{0, 36}, BagCase{4, 28}, BagCase{5, 0}),
                         ::testing::PrintToStringParamName());

TEST(Build, BoardEmptiesTheBagAndPlacesEverySlot) {
    // Created before the harness so that errors logged while the board is being built are caught
    // too.
    CaptureSink log;
    GameHarness h;
    h.WaitForBoard();
    for (const auto& line : log.lines) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    CreatMap& board = h.Board();
    EXPECT_TRUE(PoolManager::Instance->catPercent.empty());
    const DistanceCat& d = FixScreen::Instance->CatMap();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            CatItem* cell = board.catItems(r, c);
            EXPECT_EQ(cell->cat.idX, r);
            EXPECT_EQ(cell->cat.idY, c);
            // Columns run to the right and rows run downwards from the cell at 0, 0. Cell (2, 3)
            // therefore lies 3 * DirX to the right of it and 2 * DirY below it.
            EXPECT_FLOAT_EQ(board.CatPos(r, c).x, d.DistanceScreen.x + c * d.DirX);
            EXPECT_FLOAT_EQ(board.CatPos(r, c).y, d.DistanceScreen.y - r * d.DirY);
            EXPECT_EQ(cell->GetElement().Parent(), board.Map);
        }
    // One past the last column or row must give null. In a flat row-by-row index, (0, 10) would
    // otherwise land on the cell at (1, 0).
    EXPECT_EQ(board.getCat(0, 10), nullptr);
    EXPECT_EQ(board.getCat(10, 0), nullptr);
}

TEST(Build, DropInStartsAtTheBottomRowAndUnlocksAfterTheTop) {
    GameHarness h;
    TouchCat::touchCat = true;  // as a board that ended mid-move leaves it
    h.RunFor(1.0f);
    h.Frame();
    CreatMap& board = h.Board();
    ASSERT_FALSE(board.catItems.Empty());
    // The height at which cats wait before they fall; a cat below it has started to move.
    const float spawn = 20;
    EXPECT_LT(board.catItems(9, 0)->GetElement().LocalPosition().y, spawn) << "the bottom row is on its way";
    EXPECT_FLOAT_EQ(board.catItems(0, 0)->GetElement().LocalPosition().y, spawn)
        << "the top row waits its turn";
    // These two steps bracket the end of the drop-in: the lock still holds a little after 1.4 s
    // and is free about 0.12 s later.
    h.RunFor(0.4f);
    EXPECT_TRUE(TouchCat::touchCat);
    h.RunFor(0.12f);
    EXPECT_FALSE(TouchCat::touchCat);
}

// A board that ended with the lock released still refuses taps while the
// next one drops in: the drop-in's end frees the lock, so a move begun under
// it would be left unguarded and a second tap could overlap it.
TEST(Build, DropInRefusesTapsUntilItsEnd) {
    GameHarness h;
    TouchCat::touchCat = false;
    h.RunFor(1.0f + 0.2f);  // the bottom rows are in place
    // The yellow pair is added to a board without moves, so the tap at (9, 0) has a group to
    // remove and a change in the text can only come from a tap that was played.
    const std::string full = Paint(NoMoveBoard(), {{9, 0}, {9, 1}}, 'Y');
    h.SetBoard(full);
    h.Tap(9, 0);
    // The test released the lock at the start, so finding it held here shows that the drop-in took
    // it.
    EXPECT_TRUE(TouchCat::touchCat);
    h.RunFor(1.0f);
    EXPECT_FALSE(TouchCat::touchCat) << "the drop-in has ended";
    EXPECT_EQ(h.BoardText(), full) << "the tap during the drop-in removed cats";
    h.Tap(9, 0);
    h.RunFor(1.0f);
    EXPECT_NE(h.BoardText(), full) << "after the drop-in the same tap plays";
}

TEST(Build, SameSeedDealsTheSameBoard) {
    // Each deal uses a harness of its own, so nothing but the seed links two boards.
    auto deal = [](std::uint64_t seed) {
        GameHarness::Options o;
        o.seed = seed;
        GameHarness h(o);
        h.WaitForBoard();
        return h.BoardText();
    };
    EXPECT_EQ(deal(21), deal(21));
    // Guards against a deal that ignores its seed, which would pass the check above.
    EXPECT_NE(deal(21), deal(22));
}

// A screen size with a pointer to the FixScreen member that must be chosen for it.
struct ScreenCase {
    int w, h;
    DistanceCat FixScreen::*record;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.w << "x" << c.h;
}

class ResolutionChoice : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ResolutionChoice, PicksTheRecord) {
    FixScreen fix;
    // Compares addresses, so a copy or another record with equal values would fail.
    EXPECT_EQ(&fix.CatMapFor(GetParam().w, GetParam().h), &(fix.*GetParam().record));
}

// Two of the sizes match a record exactly. The other three have no record of their own here and
// must fall to one with different dimensions, as 1080x2400 does to 1080x2220.
INSTANTIATE_TEST_SUITE_P(Build, ResolutionChoice,
                         ::testing::Values(ScreenCase{1080, 2400, &FixScreen::catDistance1080x2220},
                                           ScreenCase{1200, 1920, &FixScreen::catDistance768x1280},
                                           ScreenCase{1080, 2191, &FixScreen::catDistance1080x2191},
                                           ScreenCase{1080, 2220, &FixScreen::catDistance1080x2220},
                                           ScreenCase{1440, 1000, &FixScreen::catDistance1440x2960}),
                         ::testing::PrintToStringParamName());

// Every supported phone shows the whole board between the HUD and the item row.
class Layout : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Layout, BoardFitsBetweenHudAndItems) {
    GameHarness::Options o;
    o.width = GetParam().first;
    o.height = GetParam().second;
    GameHarness h(o);
    h.WaitForBoard();
    // Positions are measured from the middle of the canvas, so its edges lie at plus and minus
    // half its size.
    const Vec2 canvas = h.GetEngine().CanvasSize();
    // The lowest edge of anything the HUD draws, which must itself be on screen.
    float top = canvas.y / 2;
    // Visits the HUD tree and lowers top to the lowest bottom edge found: an element at y 600 with
    // a half height of 50 brings it to 550. Elements without an image or text are not measured,
    // but their children are. Inactive elements count as well, so the space they need is kept
    // free. It is a std::function because the lambda calls itself.
    std::function<void(Element&)> walk = [&](Element& e) {
        if (e.GetImage() || e.GetText()) {
            Vec2 at = e.Position().XY(), half = e.RectSize() * 0.5f;
            top = std::min(top, at.y - half.y);
            EXPECT_LE(at.y + half.y, canvas.y / 2) << e.name;
            EXPECT_GE(at.x - half.x, -canvas.x / 2) << e.name;
            EXPECT_LE(at.x + half.x, canvas.x / 2) << e.name;
        }
        for (auto& child : e.Children()) walk(*child);
    };
    Element* hud = h.GetEngine().FindByName("Hud");
    ASSERT_NE(hud, nullptr);
    walk(*hud);
    EXPECT_GE(top, canvas.y / 2 - kHudHeight);
    Element* panel = h.GetEngine().FindByName("PanelSkill");
    ASSERT_NE(panel, nullptr);
    // The upper edge of the item panel, which is the lower limit for the tray and every cell
    // below.
    const float itemsTop = panel->Position().y + panel->RectSize().y / 2;
    EXPECT_GE(panel->Position().y - panel->RectSize().y / 2, -canvas.y / 2);
    Element* tray = h.GetEngine().FindByName("Tray");
    ASSERT_NE(tray, nullptr);
    EXPECT_GE(tray->Position().x - tray->RectSize().x / 2, -canvas.x / 2);
    EXPECT_LE(tray->Position().x + tray->RectSize().x / 2, canvas.x / 2);
    EXPECT_LE(tray->Position().y + tray->RectSize().y / 2, top);
    EXPECT_GE(tray->Position().y - tray->RectSize().y / 2, itemsTop);
    for (CatItem* cell : h.Board().catItems) {
        Vec2 at = cell->GetElement().Position().XY();
        // Half the width serves for both directions, so the cells are taken to be square.
        float half = cell->GetElement().RectSize().x / 2;
        EXPECT_LE(at.y + half, top);
        EXPECT_GE(at.y - half, itemsTop);
        EXPECT_GE(at.x - half, -canvas.x / 2);
        EXPECT_LE(at.x + half, canvas.x / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Build, Layout,
    ::testing::Values(std::pair{720, 1280}, std::pair{768, 1280}, std::pair{720, 1440}, std::pair{900, 1600},
                      std::pair{1080, 2220}, std::pair{1080, 2160}, std::pair{1080, 1920},
                      std::pair{1440, 2560}, std::pair{1440, 2880}, std::pair{1440, 2960},
                      std::pair{1440, 3040}, std::pair{1536, 2048}, std::pair{1536, 1952},
                      std::pair{1600, 2560}, std::pair{1800, 2560}, std::pair{768, 1184},
                      std::pair{800, 1280}, std::pair{810, 1440}, std::pair{1080, 2191}),
    [](const auto& info) {
        // Builds names such as 720x1280; a size listed twice would give two tests the same name,
        // which GoogleTest rejects.
        return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
    });

}  // namespace
}  // namespace wp
