#include <gtest/gtest.h>

#include "tests/board/BoardTestUtil.h"

namespace wp {
namespace {

TEST(Script, DumpBoardPrintsRowsByLogicalPosition) {
    const std::string text = Paint(Paint(NoMoveBoard(), {{0, 3}}, '.'), {{9, 9}}, 'Y');
    ReadyBoard b(text);
    ASSERT_EQ(b.h.GetEngine().Script().Execute("dump board"), "");
    std::string printed;
    for (const std::string& line : b.h.TakeOutput()) printed += line + "\n";
    EXPECT_EQ(printed, text);
}

// The move's points are banked at the tap while its cats still pop one by one:
// a driver that reads the board as soon as the score moves must not be shown
// them as a group left to tap.
TEST(Script, DumpBoardShowsTheCatsOfTheMoveBeingPlayedAsGone) {
    ReadyBoard b(Paint(NoMoveBoard(), RowCells(9, 0, 5), 'Y'));
    const int before = RunningScore();
    b.h.Tap(9, 0);
    b.h.RunFor(0.2f);
    ASSERT_GT(RunningScore(), before);
    ASSERT_FALSE(b.h.Cell(9, 5)->IsEmpty()) << "the fixture must catch the group mid-pop";
    ASSERT_EQ(b.h.GetEngine().Script().Execute("dump board"), "");
    EXPECT_EQ(b.h.TakeOutput().at(9).substr(0, 6), "......");
}

TEST(Script, TapRefusesWhatIsNotACell) {
    ReadyBoard b(NoMoveBoard());
    ScriptRunner& script = b.h.GetEngine().Script();
    for (const char* bad : {"tap", "tap 1", "tap a 2", "tap 1 2 3", "tap 10 0", "tap 0 -1"})
        EXPECT_NE(script.Execute(bad), "") << bad;
    EXPECT_EQ(script.Execute("tap 9 9"), "");
}

}  // namespace
}  // namespace wp
