#include <gtest/gtest.h>

#include "board/GameState.h"
#include "tests/board/BoardTestUtil.h"

namespace wp {
namespace {

// Columns of a board text, left to right, each read top to bottom.
std::vector<std::string> Columns(const std::string& text) {
    std::vector<std::string> cols(10);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) cols[c] += text[static_cast<std::size_t>(r * 11 + c)];
    return cols;
}

TEST(Settle, VerticalPairRisesInTwoBatches) {
    ReadyBoard b(Paint(NoMoveBoard(), {{5, 3}, {6, 3}}, 'Y'));
    CreatMap& board = b.h.Board();
    std::vector<CatItem*> above;
    for (int r = 0; r <= 4; ++r) above.push_back(b.h.Cell(r, 3));
    CatItem* first = b.h.Cell(5, 3);
    CatItem* second = b.h.Cell(6, 3);
    first->cat.typeCat = second->cat.typeCat = CatType::CATEMPTY;

    std::vector<std::size_t> sizes;
    EXPECT_EQ(board.GravityPass([&](const CatList& batch) { sizes.push_back(batch.size()); }), 2);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{6, 7}));
    EXPECT_TRUE(b.h.Cell(0, 3)->IsEmpty());
    EXPECT_TRUE(b.h.Cell(1, 3)->IsEmpty());
    for (int r = 0; r <= 4; ++r) EXPECT_EQ(b.h.Cell(r + 2, 3), above[r]) << "row " << r;
}

TEST(Settle, VerticalPairPlaysOutOnScreen) {
    std::string text = Paint(NoMoveBoard(), {{5, 3}, {6, 3}}, 'Y');
    ReadyBoard b(text);
    CreatMap& board = b.h.Board();
    b.h.Tap(5, 3);
    b.h.RunFor(0.25f);
    EXPECT_FALSE(TouchCat::touchCat);
    b.h.RunFor(1.5f);
    auto cols = Columns(b.h.BoardText());
    auto before = Columns(text);
    EXPECT_EQ(cols[3], ".." + before[3].substr(0, 5) + before[3].substr(7));
    // Every cell ends exactly at its logical place.
    for (CatItem* cell : board.catItems) {
        Vec3 at = cell->GetElement().LocalPosition();
        Vec2 want = board.CatPos(cell->cat.idX, cell->cat.idY);
        EXPECT_FLOAT_EQ(at.x, want.x);
        EXPECT_FLOAT_EQ(at.y, want.y);
    }
}

// A column closing in slides its cells for 0.5 s; a fall that starts soon
// after on one of them ends earlier than the slide does. The cell must still
// come to rest at its logical place, not where the slide was aimed.
TEST(Settle, FallDuringAColumnSlideEndsAtTheLogicalPlace) {
    std::string text = NoMoveBoard();
    for (int r = 0; r < 10; ++r) text[static_cast<std::size_t>(r * 11)] = '.';
    ReadyBoard b(Paint(text, {{0, 5}, {0, 6}}, 'Y'));  // a pair keeps the board going
    CreatMap& board = b.h.Board();
    board.CheckRowCat();  // column 1 slides into the empty column 0
    b.h.RunFrames(6);
    CatItem* bottom = b.h.Cell(9, 0);
    ASSERT_FALSE(bottom->IsEmpty());
    bottom->cat.typeCat = CatType::CATEMPTY;  // popped: it rises, the column falls
    bottom->GetElement().GetImage()->color = Color::Clear();
    board.CheckCatItemEmpty();
    EXPECT_EQ(bottom->cat.idX, 0);
    b.h.RunFor(1.5f);
    for (CatItem* cell : board.catItems) {
        Vec2 want = board.CatPos(cell->cat.idX, cell->cat.idY);
        Vec3 at = cell->GetElement().LocalPosition();
        EXPECT_FLOAT_EQ(at.x, want.x) << cell->cat.idX << "," << cell->cat.idY;
        EXPECT_FLOAT_EQ(at.y, want.y) << cell->cat.idX << "," << cell->cat.idY;
    }
}

struct ClosingCase {
    const char* name;
    std::vector<int> emptied;  // columns filled with one group and removed
};
void PrintTo(const ClosingCase& c, std::ostream* os) {
    *os << c.name;
}

class ColumnsClose : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ColumnsClose, EmptyColumnsEndAtTheRightInOrder) {
    const ClosingCase k = GetParam();
    std::string text = NoMoveBoard();
    for (int c : k.emptied) text = Paint(text, ColumnCells(c, 0, 9), 'Y');
    ReadyBoard b(text);
    CreatMap& board = b.h.Board();
    b.h.Tap(0, k.emptied.front());
    b.h.RunFor(0.1f * 10 * static_cast<float>(k.emptied.size()) + 1.2f);

    std::vector<std::string> expected;
    for (int c = 0; c < 10; ++c)
        if (std::find(k.emptied.begin(), k.emptied.end(), c) == k.emptied.end())
            expected.push_back(Columns(text)[c]);
    while (expected.size() < 10) expected.push_back("..........");
    EXPECT_EQ(Columns(b.h.BoardText()), expected);
    for (CatItem* cell : board.catItems) {
        Vec2 want = board.CatPos(cell->cat.idX, cell->cat.idY);
        EXPECT_FLOAT_EQ(cell->GetElement().LocalPosition().x, want.x);
    }
}

INSTANTIATE_TEST_SUITE_P(Settle, ColumnsClose,
                         ::testing::Values(ClosingCase{"middle", {4}}, ClosingCase{"two_neighbours", {4, 5}}),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace wp
