/*
 * Plays taps on a ten by ten board and checks what follows: which cells the search collects, when
 * the touch lock is held, what the score and the floating number show, and where a tap may land.
 * The usual course is to paint a group of 'Y' over a board with no move in it, tap a cell by row
 * and column, and let simulated time run before reading the result. The score is a running total,
 * so tests take a reading before the tap and compare. Checks made straight after tapping a group
 * see the search finished but its cells not yet popped.
 */
#include <gtest/gtest.h>

#include "board/GameState.h"
#include "board/Talk.h"
#include "engine/Engine.h"
#include "persistence/SaveLoad.h"
#include "tests/board/BoardTestUtil.h"

namespace wp {
namespace {

TEST(Tap, TwoByTwoBlockIsFoundInSearchOrderAndScored) {
    ReadyBoard b(Paint(NoMoveBoard(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 'Y'));
    CreatMap& board = b.h.Board();
    std::vector<CatItem*> expected = {b.h.Cell(0, 0), b.h.Cell(0, 1), b.h.Cell(1, 0), b.h.Cell(1, 1)};
    const int before = RunningScore();

    b.h.Tap(0, 0);
    EXPECT_EQ(board.LCat, expected);
    EXPECT_TRUE(TouchCat::touchCat);

    b.h.RunFor(1.0f);
    EXPECT_EQ(RunningScore() - before, 560);
    auto numbers = ShownNumbers(board);
    ASSERT_EQ(numbers.size(), 1u);
    // Digits come lowest first, so 560 reads 0, 6, 5.
    EXPECT_EQ(ShownDigits(*numbers[0]), (std::vector<int>{0, 6, 5})) << "the points the group added";
    EXPECT_TRUE(board.talk->COOL()->ActiveSelf());
    EXPECT_FALSE(board.talk->GOOD()->ActiveSelf());
    EXPECT_FALSE(board.talk->EXCELLENT()->ActiveSelf());
    EXPECT_FALSE(TouchCat::touchCat);
    // The block fills the top of its two columns, so nothing falls into it and the same four
    // positions stay empty after the settle.
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) EXPECT_TRUE(b.h.Cell(r, c)->IsEmpty());
}

TEST(Tap, LoneCatRemovesNothingButSettles) {
    ReadyBoard b(NoMoveBoard());
    CreatMap& board = b.h.Board();
    const int before = RunningScore();
    const std::string text = b.h.BoardText();

    b.h.Tap(4, 4);
    EXPECT_EQ(board.LCat.size(), 1u);
    EXPECT_FALSE(TouchCat::touchCat) << "the lock is released in the same frame";
    EXPECT_FALSE(board.LCat[0]->checkCat);
    EXPECT_EQ(b.h.BoardText(), text);
    EXPECT_EQ(RunningScore(), before);
    EXPECT_TRUE(ShownNumbers(board).empty());

    // Saved by slot, as the settle step's first act.
    auto saved = SaveLoad::LoadGame(StringData::Path);
    ASSERT_TRUE(saved.has_value());
    // Slots run row by row: the cell at row 4, column 4 is slot 44.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(saved->CatType[r * 10 + c],
                      CreatMap::WirteMap(TypeName(board.catItems(r, c)->cat.typeCat)));

    // The column pass, which ends in the end-of-board check, follows 0.5 s later.
    EXPECT_EQ(b.h.GetEngine().Routines().CountFor(&board), 1);
    b.h.RunFor(0.55f);
    EXPECT_EQ(b.h.GetEngine().Routines().CountFor(&board), 0);
}

// One row of cats and its points: 2160 for nine is 240 a cat, 2600 for ten is 260, so the rate
// itself grows with the group.
struct LongGroup {
    int size;
    int gain;  // also the floating number
};
void PrintTo(const LongGroup& g, std::ostream* os) {
    *os << g.size << "_cats";
}

class LongGroups : public ::testing::TestWithParam<LongGroup> {};

TEST_P(LongGroups, ScoreNumberAndBigPraise) {
    const LongGroup g = GetParam();
    ReadyBoard b(Paint(NoMoveBoard(), RowCells(0, 0, g.size - 1), 'Y'));
    CreatMap& board = b.h.Board();
    const int before = RunningScore();
    b.h.Tap(0, 0);
    EXPECT_TRUE(board.talk->GOOD()->ActiveSelf());
    // Pops take 0.1 s a cat, so nine cats get 0.9 s, with 0.4 s on top for the number to appear.
    b.h.RunFor(0.1f * static_cast<float>(g.size) + 0.4f);
    EXPECT_EQ(RunningScore() - before, g.gain);
    auto numbers = ShownNumbers(board);
    ASSERT_EQ(numbers.size(), 1u);
    std::vector<int> digits;
    // Splits the gain from the lowest digit up, the order ShownDigits uses: 2160 gives 0, 6, 1, 2.
    for (int n = g.gain; n; n /= 10) digits.push_back(n % 10);
    EXPECT_EQ(ShownDigits(*numbers[0]), digits);
}

INSTANTIATE_TEST_SUITE_P(Tap, LongGroups, ::testing::Values(LongGroup{9, 2160}, LongGroup{10, 2600}),
                         ::testing::PrintToStringParamName());

TEST(Tap, IgnoredOnAnEmptyCellAndWhileLocked) {
    std::string text = Paint(NoMoveBoard(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {6, 5}, {6, 6}}, 'Y');
    text = Paint(text, {{0, 9}}, '.');
    ReadyBoard b(text);
    CreatMap& board = b.h.Board();
    const int before = RunningScore();

    b.h.Tap(0, 9);
    EXPECT_FALSE(TouchCat::touchCat);
    EXPECT_TRUE(board.LCat.empty());
    // An empty cell starts no settle either, where a lone cat does.
    EXPECT_EQ(b.h.GetEngine().Routines().CountFor(&board), 0);

    b.h.Tap(0, 0);
    // If taken, this tap would pop the pair and push the gain past 560.
    b.h.Tap(6, 5);  // still popping the block
    b.h.RunFor(1.0f);
    EXPECT_EQ(RunningScore() - before, 560);
    EXPECT_EQ(b.h.Cell(6, 5)->cat.typeCat, CatType::CATYELLOW);
    EXPECT_EQ(b.h.Cell(6, 6)->cat.typeCat, CatType::CATYELLOW);
}

// Empty cells rise invisibly through the cats falling in their column, and
// columns slide over each other; wherever an empty cell passes over a cat's
// centre, a tap there still reaches the cat.
TEST(Tap, AnEmptyCellPassingOverACatNeverTakesItsTap) {
    // Three cats go from the bottom of the column, so the empty cells have seven cats to rise
    // through.
    ReadyBoard b(Paint(NoMoveBoard(), ColumnCells(4, 7, 9), 'Y'));
    CreatMap& board = b.h.Board();
    b.h.Tap(9, 4);
    b.h.RunFor(0.3f + 2 * GameHarness::kFrame);  // three pops and the settle step: taps are taken again
    int covered = 0;
    for (int frame = 0; frame < 30; ++frame) {
        b.h.Frame();
        for (CatItem* cat : board.catItems) {
            if (cat->IsEmpty()) continue;
            // Only a cat whose centre is covered by an empty cell is of use here; an uncovered cat
            // or a point with no cell on top is passed over.
            Element* top = b.h.GetEngine().HitTest(cat->GetElement().Position().XY());
            CatItem* under = top ? top->GetComponent<CatItem>() : nullptr;
            if (!under || !under->IsEmpty()) continue;
            ++covered;
            b.h.GetEngine().PointerDown(cat->GetElement().Position().XY());
            b.h.GetEngine().PointerUp(cat->GetElement().Position().XY());
            b.h.Frame();
            ASSERT_FALSE(board.LCat.empty());
            EXPECT_FALSE(board.LCat.front()->IsEmpty()) << "the tap went to a cat, frame " << frame;
            // LCat still holds the first move's three cells until a new tap refills it, so a size
            // of three is read as a dropped tap.
            EXPECT_NE(board.LCat.size(), 3u) << "the tap was taken, frame " << frame;
            break;
        }
        if (covered) break;
    }
    EXPECT_GT(covered, 0) << "no empty cell crossed a cat: the fixture shows nothing";
}

TEST(Tap, ArmedItemTakesTheTapInsteadOfTheGroupSearch) {
    ReadyBoard b(Paint(NoMoveBoard(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 'Y'));
    SKILL::RERANGE = true;
    const int before = RunningScore();
    b.h.Tap(0, 0);
    EXPECT_TRUE(b.h.Board().LCat.empty());
    b.h.RunFor(1.0f);
    EXPECT_EQ(RunningScore(), before);
    // The rearrange recolours the cats, but pops none of them.
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) EXPECT_FALSE(b.h.Cell(r, c)->IsEmpty());
}

// Row of five tapped at column 2: the index is (5 - 1) / 2 = 2, and the third cell found is column
// 3, not the row's middle. For a pair the index is (2 - 1) / 2 = 0, the tapped cell itself.
struct StartCell {
    std::vector<std::pair<int, int>> group;
    std::pair<int, int> tap;
    std::pair<int, int> start;  // the cell at list index (n - 1) / 2
};
void PrintTo(const StartCell& c, std::ostream* os) {
    *os << "group_of_" << c.group.size();
}

class FloatingStart : public ::testing::TestWithParam<StartCell> {};

TEST_P(FloatingStart, RisesFromTheMiddleOfTheSearchOrder) {
    const StartCell s = GetParam();
    ReadyBoard b(Paint(NoMoveBoard(), s.group, 'Y'));
    CreatMap& board = b.h.Board();
    // Read before the tap, while the cells are still at rest and unpopped.
    const Vec2 expected = b.h.Cell(s.start.first, s.start.second)->GetElement().Position().XY();
    b.h.Tap(s.tap.first, s.tap.second);
    // Stops at the first frame that shows the number, before it has time to rise far from its
    // start.
    for (int frame = 0; frame < 60 && ShownNumbers(board).empty(); ++frame) b.h.Frame();
    auto numbers = ShownNumbers(board);
    ASSERT_EQ(numbers.size(), 1u);
    Vec2 at = numbers[0]->GetElement().Position().XY();
    EXPECT_NEAR(at.x, expected.x, 0.01f);
    EXPECT_NEAR(at.y, expected.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Tap, FloatingStart,
                         ::testing::Values(StartCell{RowCells(0, 0, 4), {0, 2}, {0, 3}},
                                           StartCell{RowCells(0, 0, 1), {0, 1}, {0, 1}}),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace wp

namespace wp {
namespace {

// A finger landing between two cats still lands on a cat: the cells tile the
// board without a dead seam, so no tap near an edge is silently dropped.
TEST(Tap, PointsBetweenNeighboursHitACat) {
    ReadyBoard b(NoMoveBoard());
    Engine& engine = b.h.GetEngine();
    auto centre = [&](int r, int c) { return b.h.Cell(r, c)->GetElement().Position().XY(); };
    for (int r = 0; r + 1 < 10; ++r)
        for (int c = 0; c + 1 < 10; ++c) {
            // Halfway to the right, to the cell below, and to the diagonal one, where four cells
            // meet.
            const Vec2 points[] = {(centre(r, c) + centre(r, c + 1)) * 0.5f,
                                   (centre(r, c) + centre(r + 1, c)) * 0.5f,
                                   (centre(r, c) + centre(r + 1, c + 1)) * 0.5f};
            for (Vec2 p : points) {
                Element* hit = engine.HitTest(p);
                ASSERT_NE(hit, nullptr) << r << "," << c;
                EXPECT_EQ(hit->tag, CatItem::kTag) << r << "," << c << ": " << hit->name;
            }
        }
}

}  // namespace
}  // namespace wp
