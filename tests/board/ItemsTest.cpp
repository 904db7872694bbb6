// The four items on the board, the two-cat swap and the tutorial reward routine.
#include <gtest/gtest.h>

#include "board/CreatMap.h"
#include "board/MapTouch.h"
#include "tests/board/ItemTestUtil.h"

namespace wp {
namespace {

// A fresh board's slots still match their places, so storage order is row-major.
std::vector<CatItem*> CellsAt(GameHarness& h, const std::vector<std::pair<int, int>>& at) {
    // The pointers name cat objects, not places: after a swap or a settle h.Cell(r, c) may give
    // another cat, so tests collect these before they act.
    std::vector<CatItem*> out;
    for (auto [r, c] : at) out.push_back(h.Cell(r, c));
    return out;
}

// Counts entries of the list, so a cat listed twice would count twice.
int CountEmpty(const std::vector<CatItem*>& cells) {
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](CatItem* x) { return x->IsEmpty(); }));
}

// The rate per cat grows with the number of cells counted: the cases here fit 60 + 20 * n. Ten
// cells give 260, and the column counts as ten although four cells are empty, yet just the six
// cats are paid for.
TEST(ItemsPaw, ColumnOfSixCatsAndFourEmptyCellsPaysAsTen) {
    // Column 3: four empty cells on top, as a settled board has them.
    ItemBoard t(KeepsAMove(Paint(NoMoveBoard(), ColumnCells(3, 0, 3), '.')));
    GameHarness& h = t.Harness();
    // Taken before the tap, since IsEmpty is asked of these same six objects while they pop.
    const std::vector<CatItem*> cats = CellsAt(h, ColumnCells(3, 4, 9));
    const int before = RunningScore();

    // Arming and using are separate steps. The click sets the flag and takes one from the stock;
    // the tap on the board then picks the column.
    h.Click("OnClickButtonSkilPaw");
    ASSERT_TRUE(SKILL::PAW);
    EXPECT_EQ(Stock(StringData::PAWITEM), 1);
    h.Tap(6, 3);
    EXPECT_EQ(MarkersShown(), 0) << "the tap takes the marker away";
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipEffectPaw), 1);

    // One cat every 0.1 s, top to bottom; the empty cells take no time.
    for (int k = 0; k <= 6; ++k) {
        // The first sample falls at 0.05 s and the rest 0.1 s apart, so each lies midway between
        // two removals and a frame of drift cannot change the count. At 0.05 s no cat is gone, at
        // 0.15 s one, and at 0.65 s all six.
        h.RunFor(k == 0 ? 0.05f : 0.1f);
        EXPECT_EQ(CountEmpty(cats), k) << "at " << 0.05f + 0.1f * static_cast<float>(k) << " s";
    }
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipCatDes), 6);
    EXPECT_TRUE(SKILL::PAW) << "cleared only after the half-second wait";
    EXPECT_TRUE(TouchCat::touchCat);

    h.RunFor(0.6f);
    EXPECT_FALSE(SKILL::PAW);
    EXPECT_FALSE(TouchCat::touchCat) << "the settle step unlocks the board";
    // 6 * 260 = 1560. At the rate for a group of six, 180, it would be 1080.
    EXPECT_EQ(RunningScore() - before, 6 * 260);
    auto numbers = ShownNumbers(t.Board());
    ASSERT_EQ(numbers.size(), 1u);
    // The digits run from the units up, so 0, 6, 5, 1 reads as 1560.
    EXPECT_EQ(ShownDigits(*numbers[0]), (std::vector<int>{0, 6, 5, 1})) << "the points the six cats added";
    EXPECT_EQ(Stock(StringData::PAWITEM), 1) << "using the item keeps the stock taken when arming";
}

// One blast position. The count n includes the tapped cell and any empty neighbours, and floating
// holds the digits of n times the rate for n.
struct BombCase {
    const char* where;
    std::pair<int, int> tap;
    std::vector<std::pair<int, int>> empty;  // empty neighbours
    int n;
    std::vector<int> floating;  // digits, lowest first
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name when a test
// fails, so it has to stay in the namespace of BombCase.
void PrintTo(const BombCase& c, std::ostream* os) {
    *os << c.where;
}

class ItemsBomb : public ::testing::TestWithParam<BombCase> {};

// Run once for each position. Everything about the cells is recorded before the tap, because
// popping changes both their type and the order of the burst pool.
TEST_P(ItemsBomb, ClearsTheCellAndItsNeighboursEmptyOnesIncluded) {
    const BombCase& c = GetParam();
    ItemBoard t(KeepsAMove(Paint(NoMoveBoard(), c.empty, '.')));
    GameHarness& h = t.Harness();
    const auto [tr, tc] = c.tap;
    // The order matters: the tapped cell comes first, then its neighbours row by row, because
    // bursts are matched to cells by index further down. For the corner tap at 9,0 that gives 9,0
    // then 8,0, 8,1 and 9,1.
    std::vector<CatItem*> blast{h.Cell(tr, tc)};
    // Read now, while the cell still has its colour. An empty neighbour has none of the four named
    // colours, so PopTint gives yellow for it.
    std::vector<Color> tints{PopTint(blast[0]->cat.typeCat)};
    for (int r = 0; r < 10; ++r)
        for (int col = 0; col < 10; ++col)
            if ((r != tr || col != tc) && std::abs(r - tr) <= 1 && std::abs(col - tc) <= 1) {
                blast.push_back(h.Cell(r, col));
                tints.push_back(PopTint(h.Cell(r, col)->cat.typeCat));
            }
    // Stops here if the board edge cut the blast differently from the case, since the loops below
    // index by n.
    ASSERT_EQ(static_cast<int>(blast.size()), c.n);
    // Peeked before the tap: a burst goes to the back of its queue when it is used, so the front
    // would no longer be the first one handed out.
    const std::vector<Element*> bursts = NextBursts(c.n);
    const int before = RunningScore();

    h.Click("OnClickButtonSkillBomb");
    h.Tap(tr, tc);
    auto numbers = ShownNumbers(t.Board());
    ASSERT_EQ(numbers.size(), 1u) << "the number flies before the blast";
    EXPECT_EQ(ShownDigits(*numbers[0]), c.floating);

    // The last cell wobbles 0.5 s after its turn and fades within the second that follows.
    h.RunFor(0.1f * static_cast<float>(c.n) + 0.85f);
    EXPECT_EQ(CountEmpty(blast), c.n);
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipEffectBomb), 1) << "once every cell has had its turn";
    EXPECT_TRUE(SKILL::BOMB);
    for (int i = 0; i < c.n; ++i) {
        EXPECT_EQ(blast[i]->GetElement().GetImage()->color.a, 0.0f) << i;
        EXPECT_EQ(TintOf(bursts[i]), tints[i]) << "burst " << i << " takes the colour its cell had";
    }
    // Empty cells are paid for here, unlike with the paw: nine cells at 240 make 2160 in the
    // "inside" case, though two of them were empty.
    EXPECT_EQ(RunningScore() - before, c.n * SCORE::PerCat(c.n));

    h.RunFor(0.2f);
    EXPECT_FALSE(SKILL::BOMB);
    EXPECT_FALSE(TouchCat::touchCat);
    // Compared by pointer, not by place, because the settle step may already have moved cats into
    // the cleared places.
    int outside = 0;
    for (CatItem* x : t.Board().catItems)
        if (std::find(blast.begin(), blast.end(), x) == blast.end() && x->IsEmpty()) ++outside;
    EXPECT_EQ(outside, 0) << "nothing outside the blast is removed";
}

// The three cases cover a full 3x3 block, one cut by the top edge and one cut by two edges, giving
// 9, 6 and 4 cells. The last argument turns the position into the test's name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Items, ItemsBomb,
                         ::testing::Values(BombCase{"inside", {5, 5}, {{4, 4}, {6, 6}}, 9, {0, 6, 1, 2}},
                                           BombCase{"edge", {0, 5}, {}, 6, {0, 8, 0, 1}},
                                           BombCase{"corner", {9, 0}, {}, 4, {0, 6, 5}}),
                         [](const auto& info) { return std::string(info.param.where); });

// One yellow cat is the smallest removal: 60 + 20 * 1 = 80. The stored score takes it at once
// while the label climbs by 20 at a time, so both are checked separately.
TEST(ItemsRainbow, ALoneColourPaysEightyInFourStepsAndFloatsIt) {
    ItemBoard t(KeepsAMove(Paint(NoMoveBoard(), {{4, 6}}, 'Y')));
    GameHarness& h = t.Harness();
    CatItem* lone = h.Cell(4, 6);
    const int before = RunningScore();
    h.Click("OnClickButtonSkillRainBow");
    h.Tap(4, 6);
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipEffectCatRainBow), 1);

    EXPECT_EQ(RunningScore() - before, 80) << "banked when the item is used";
    std::vector<int> steps;
    // The label is read before the first frame runs, so a step made in that frame is recorded too.
    // Frames without a change add nothing, which leaves the sizes of the steps and not their
    // timing under test.
    for (int frame = 0, last = ShownScore(t.Screen()); frame < 90; ++frame) {
        h.Frame();
        if (ShownScore(t.Screen()) != last) steps.push_back(ShownScore(t.Screen()) - last);
        last = ShownScore(t.Screen());
    }
    EXPECT_EQ(steps, (std::vector<int>{20, 20, 20, 20})) << "the label counts it up";
    // Still 80 after the label has finished: counting up must not bank the points a second time.
    EXPECT_EQ(RunningScore() - before, 80);
    auto numbers = ShownNumbers(t.Board());
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(ShownDigits(*numbers[0]), (std::vector<int>{0, 8}));
    EXPECT_TRUE(lone->IsEmpty());
}

// A larger removal with the tapped cat in the middle of the list, to show that the cats before and
// after it go as well and that the tint does not depend on the tapped cell being still filled.
TEST(ItemsRainbow, TwelveCatsOfOneColourAllBurstInThatColour) {
    std::string board = NoMoveBoard();
    // Clears the board's own white cats first, so that the twelve painted below are the only ones
    // and the counts are exact.
    std::replace(board.begin(), board.end(), 'W', 'G');
    const std::vector<std::pair<int, int>> whites = {{0, 0}, {0, 9}, {1, 4}, {2, 7}, {3, 1}, {4, 5},
                                                     {5, 8}, {6, 2}, {7, 6}, {8, 0}, {9, 3}, {9, 9}};
    ItemBoard t(KeepsAMove(Paint(board, whites, 'W')));
    GameHarness& h = t.Harness();
    const std::vector<CatItem*> cats = CellsAt(h, whites);
    // Twelve bursts are noted before the tap, while the queue still has the one to be used first
    // at its front.
    const std::vector<Element*> bursts = NextBursts(12);
    const int before = RunningScore();

    h.Click("OnClickButtonSkillRainBow");
    h.Tap(4, 5);  // the sixth of them: six more are removed after it
    // 1.6 s in all: twelve turns of 0.1 s with a margin on both sides, yet short of the moment the
    // item flag is cleared.
    h.RunFor(0.1f + 12 * 0.1f + 0.3f);
    EXPECT_EQ(CountEmpty(cats), 12);
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipCatDes), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(TintOf(bursts[i]), PopTint(CatType::CATWHITE)) << i;
    // Twelve cats at 60 + 20 * 12 = 300 each make 3600, which the floating number shows as 0, 0,
    // 6, 3.
    EXPECT_EQ(RunningScore() - before, 12 * 300);
    auto numbers = ShownNumbers(t.Board());
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(ShownDigits(*numbers[0]), (std::vector<int>{0, 0, 6, 3}));
    EXPECT_TRUE(SKILL::RAINBOW);
    h.RunFor(0.8f);
    EXPECT_FALSE(SKILL::RAINBOW);
    EXPECT_FALSE(TouchCat::touchCat);
}

// The holes sit at the top of their columns, two of them stacked in column 0, so nothing has to
// fall and any movement comes from the item. Four holes leave 96 cats.
TEST(ItemsRearrange, RecoloursTheCatsKeepsEmptyCellsAndUnlocksHalfASecondLater) {
    const std::vector<std::pair<int, int>> holes = {{0, 0}, {0, 1}, {1, 0}, {0, 7}};
    ItemBoard t(Paint(NoMoveBoard(), holes, '.'));
    GameHarness& h = t.Harness();
    CreatMap& board = t.Board();
    const std::string text = h.BoardText();
    const std::vector<CatItem*> empty = CellsAt(h, holes);
    // Positions are copied before the item runs, to compare with where the empty cells stand at
    // the end.
    std::vector<Vec3> emptyAt;
    for (CatItem* x : empty) emptyAt.push_back(x->GetElement().LocalPosition());
    const int before = RunningScore();

    h.Click("OnClickButtonSkillRerange");
    h.Tap(5, 5);
    int frames = 0;
    // The limit turns a flag that never clears into a failed assertion below instead of an endless
    // loop.
    while (SKILL::RERANGE && frames < 200) {
        h.Frame();
        ++frames;
    }
    ASSERT_FALSE(SKILL::RERANGE);
    EXPECT_GE(frames, 96) << "the 96 cats leave one a frame";
    EXPECT_EQ(MarkersShown(), 0);
    EXPECT_TRUE(TouchCat::touchCat);
    // 0.45 s and then 0.1 s put one check on each side of the half-second at which the board
    // unlocks.
    h.RunFor(0.45f);
    EXPECT_TRUE(TouchCat::touchCat);
    h.RunFor(0.1f);
    EXPECT_FALSE(TouchCat::touchCat);

    h.RunFor(0.5f);
    const std::string after = h.BoardText();
    EXPECT_NE(after, text) << "the cats have new colours";
    // Colours may land anywhere, so only the pattern of dots is compared, not the letters.
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i] == '.', text[i] == '.') << "cell " << i << " keeps being (or not being) empty";
    for (std::size_t i = 0; i < empty.size(); ++i) {
        EXPECT_EQ(empty[i]->GetElement().LocalPosition(), emptyAt[i]);
        EXPECT_EQ(empty[i]->GetElement().GetImage()->color.a, 0.0f);
    }
    // Every cell, empty or not, must end on its own place in the grid; the tolerance allows for
    // rounding in the movement.
    for (CatItem* x : board.catItems) {
        const Vec3 at = x->GetElement().LocalPosition();
        EXPECT_NEAR(at.x, board.PlaceOf(*x).x, 0.01f);
        EXPECT_NEAR(at.y, board.PlaceOf(*x).y, 0.01f);
    }
    EXPECT_EQ(RunningScore(), before);
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipEffectReRange), 0) << "no sound of its own";
    // Smiles belong to popping cats: every cat at rest shows its normal face,
    // the last to come home too.
    for (CatItem* x : board.catItems)
        if (!x->IsEmpty()) EXPECT_TRUE(Shows(x, x->cat.CatNormal)) << x->cat.idX << " " << x->cat.idY;
}

// The first call picks a cat and the second exchanges it with another. The grid changes at once,
// the pictures arrive later and the picks are dropped after half a second, so the checks follow
// that order.
TEST(ItemsSwap, ExchangesTwoCatsAndIsReachableFromCodeOnly) {
    ItemBoard t(NoMoveBoard());
    GameHarness& h = t.Harness();
    CreatMap& board = t.Board();
    CatItem* a = h.Cell(2, 2);
    CatItem* b = h.Cell(7, 7);
    // Kept from before the swap, since each cat has to end where the other one stood.
    const Vec2 aWas = board.CatPos(2, 2), bWas = board.CatPos(7, 7);

    board.UseItemSwapCat(a);
    EXPECT_EQ(board.catPaw1, a);
    EXPECT_TRUE(Shows(a, a->cat.CatSmile));
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipButtonClick), 1);

    // Set by hand, because no item button was clicked here: it shows that the second pick clears
    // the flag.
    SKILL::RERANGE = true;
    board.UseItemSwapCat(b);
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipButtonClick), 2);
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipEffectReRange), 1);
    EXPECT_FALSE(SKILL::RERANGE);
    // No frame has run since the second call, so this checks the grid itself and not the movement
    // on screen.
    EXPECT_EQ(h.Cell(7, 7), a);
    EXPECT_EQ(h.Cell(2, 2), b);

    h.RunFor(0.45f);
    EXPECT_EQ(board.catPaw2, b) << "both stay picked for half a second";
    h.RunFor(0.1f);
    EXPECT_EQ(board.catPaw1, nullptr);
    EXPECT_EQ(board.catPaw2, nullptr);
    EXPECT_TRUE(Shows(a, a->cat.CatNormal));
    EXPECT_TRUE(Shows(b, b->cat.CatNormal));
    h.RunFor(1.0f);  // the landing wobble
    EXPECT_NEAR(a->GetElement().LocalPosition().x, bWas.x, 0.01f);
    EXPECT_NEAR(a->GetElement().LocalPosition().y, bWas.y, 0.01f);
    EXPECT_NEAR(b->GetElement().LocalPosition().x, aWas.x, 0.01f);
    EXPECT_NEAR(b->GetElement().LocalPosition().y, aWas.y, 0.01f);
    EXPECT_FALSE(TouchCat::touchCat) << "the swap neither locks nor settles the board";
}

// Both picks hold the same cat, so the exchange is of a cell with itself. The picks must still be
// released and the cat must come to rest on its own place.
TEST(ItemsSwap, OneCellTwiceStaysWhereItWas) {
    ItemBoard t(NoMoveBoard());
    CreatMap& board = t.Board();
    CatItem* a = t.Harness().Cell(3, 4);
    board.UseItemSwapCat(a);
    board.UseItemSwapCat(a);
    EXPECT_EQ(board.catPaw1, a);
    EXPECT_EQ(board.catPaw2, a);
    EXPECT_EQ(t.Harness().Cell(3, 4), a);
    // Long enough for the half-second hold and the landing wobble that follows.
    t.Harness().RunFor(1.3f);
    EXPECT_EQ(board.catPaw1, nullptr);
    EXPECT_NEAR(a->GetElement().LocalPosition().x, board.CatPos(3, 4).x, 0.01f);
    EXPECT_NEAR(a->GetElement().LocalPosition().y, board.CatPos(3, 4).y, 0.01f);
}

// With both picks taken the argument of a further call is not used: the same two cats are
// exchanged once more.
TEST(ItemsSwap, ACallWhileBothArePickedExchangesThemAgain) {
    ItemBoard t(NoMoveBoard());
    CreatMap& board = t.Board();
    CatItem* a = t.Harness().Cell(1, 1);
    CatItem* b = t.Harness().Cell(1, 2);
    CatItem* c = t.Harness().Cell(8, 8);
    board.UseItemSwapCat(a);
    board.UseItemSwapCat(b);
    // Less than the half-second hold, so both picks are still set when the third call comes.
    t.Harness().RunFor(0.2f);
    board.UseItemSwapCat(c);
    EXPECT_EQ(t.Harness().Cell(1, 1), a) << "back where they started";
    EXPECT_EQ(t.Harness().Cell(8, 8), c) << "the third cat is not picked";
    // The third call makes no click because it picks nothing, but its exchange plays the other
    // sound a second time.
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipButtonClick), 2);
    EXPECT_EQ(t.sounds.Count(&Audiomanager::clipEffectReRange), 2);
}

// Two hooks share a name, one in MapTouch and one on the board. A counter on each shows which of
// them a tap fires and which only the board's own routine does.
TEST(ItemsReward, TheFirstTapAfterATutorialPaysOneAndAHalfSecondsLater) {
    ItemBoard t(KeepsAMove(Paint(NoMoveBoard(), {{0, 0}, {0, 1}}, 'Y')));
    GameHarness& h = t.Harness();
    HookCounter paid(MapTouch::DisPlayReward);
    HookCounter boardCopy(t.Board().DisPlayReward);
    TouchItemTutorials::CHECKTUTORIALS = true;

    h.Tap(0, 0);
    EXPECT_FALSE(TouchItemTutorials::CHECKTUTORIALS) << "only this tap pays";
    // The two yellow cats at the top left form the group, so the tap that starts the reward also
    // selects both.
    EXPECT_EQ(h.Board().LCat.size(), 2u) << "the tap plays its own move too";
    // 1.4 s and then 1.55 s lie on either side of the 1.5 s delay.
    h.RunFor(1.4f);
    EXPECT_EQ(paid.calls, 0);
    h.RunFor(0.15f);
    EXPECT_EQ(paid.calls, 1);
    // The flag is down by now, and 2 s would be ample for a second reward to arrive.
    h.Tap(5, 5);
    h.RunFor(2.0f);
    EXPECT_EQ(paid.calls, 1);
    EXPECT_EQ(boardCopy.calls, 0) << "the board's own copy is started by nothing";

    // Started directly, the routine fires the board's hook after the same delay and leaves the
    // other count alone.
    t.Board().StartRoutine(t.Board().RewardItem());
    h.RunFor(1.55f);
    EXPECT_EQ(boardCopy.calls, 1);
    EXPECT_EQ(paid.calls, 1);
}

}  // namespace
}  // namespace wp
