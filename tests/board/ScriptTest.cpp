#include <gtest/gtest.h>

#include "tests/board/BoardTestUtil.h"

namespace wp {
namespace {

TEST(Script, DumpBoardPrintsRowsByLogicalPosition) {
    const std::string text = Paint(Paint(NoMoveBoard(), {{0, 3}}, '.'), {{9, 9}}, 'Y');
    ReadyBoard b(text);
    ASSERT_EQ(b.h.engine().script().Execute("dump board"), "");
    std::string printed;
    for (const std::string& line : b.h.TakeOutput()) printed += line + "\n";
    EXPECT_EQ(printed, text);
}

TEST(Script, TapRefusesWhatIsNotACell) {
    ReadyBoard b(NoMoveBoard());
    ScriptRunner& script = b.h.engine().script();
    for (const char* bad : {"tap", "tap 1", "tap a 2", "tap 1 2 3", "tap 10 0", "tap 0 -1"})
        EXPECT_NE(script.Execute(bad), "") << bad;
    EXPECT_EQ(script.Execute("tap 9 9"), "");
}

}  // namespace
}  // namespace wp
