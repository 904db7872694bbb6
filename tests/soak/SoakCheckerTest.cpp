// The checker itself: quiet on a board that plays by the rules, and each
// rule it guards, broken on purpose, comes back as a violation that says what.
#include <gtest/gtest.h>

#include <functional>

#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/PoolManager.h"
#include "engine/PreferenceStore.h"
#include "persistence/StringData.h"
#include "support/GameHarness.h"
#include "support/SoakChecker.h"

namespace wp {
namespace {

// A running game with a checker on its engine. The harness is declared first because the checker
// is built from it. The constructor runs its frames without AfterFrame, so the checker's first
// look is the first call to Frames.
struct Ready {
    GameHarness h;
    SoakChecker checker{h.GetEngine()};
    Ready() {
        h.WaitForBoard();
        h.RunFor(3.0f);  // past the drop-in's banner request
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            h.Frame();
            checker.AfterFrame();
        }
    }
};

TEST(SoakChecker, QuietThroughAMoveAndItsSettling) {
    Ready r;
    // The three painted cells touch in an L, (5,3) above (6,3) and (6,4) beside it, so the tap on
    // (6,3) hits one group of three.
    r.h.SetBoard(Paint(NoMoveBoard(), {{5, 3}, {6, 3}, {6, 4}}, 'Y'));
    r.Frames(2);
    r.h.Tap(6, 3);
    // Tap does not go through Ready::Frames, so the checker is called by hand here before the
    // frames that follow.
    r.checker.AfterFrame();
    r.Frames(120);
    EXPECT_EQ(r.checker.ViolationCount(), 0u) << r.checker.Describe();
    EXPECT_EQ(r.h.BoardText().find('Y'), std::string::npos) << "the group was removed";
}

// One way to break the board: `plant` does the damage and `says` is a piece of text that the
// report must contain.
struct Fault {
    const char* name;
    std::function<void(GameHarness&)> plant;
    const char* says;
    float seconds = 0;  // watched this long after the plant (one frame when 0)
};
// Found by GoogleTest through the argument's type. PrintToStringParamName builds the test names
// from it, so each fault's name must be unique and made of letters, digits or underscores.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

class Faults : public ::testing::TestWithParam<Fault> {};

TEST_P(Faults, AreReportedWithTheirFrame) {
    Ready r;
    // Lets the checker see the unbroken game first. Rules about change, such as the level going
    // from 0 to 1, need an earlier value to compare with.
    r.Frames(2);
    ASSERT_EQ(r.checker.ViolationCount(), 0u) << r.checker.Describe();
    const std::uint64_t planted = r.h.GetEngine().FrameCount();
    GetParam().plant(r.h);
    // With seconds at 0 this is a single frame; with 1.2 it is 1 + 72 = 73 frames.
    r.Frames(1 + static_cast<int>(GetParam().seconds * 60));
    ASSERT_GT(r.checker.ViolationCount(), 0u);
    const std::string all = r.checker.Describe(SoakChecker::kKept);
    EXPECT_NE(all.find(GetParam().says), std::string::npos) << all;
    // The first violation must come from a frame after the plant, so a report from before it would
    // fail the test.
    EXPECT_GT(r.checker.Violations().front().frame, planted);
}

PoolManager& Pools() {
    return *PoolManager::Instance;
}

// The texts show how positions read: idX is the row and idY the column. In the first entry cell
// (0,0) claims column 1, which leaves (0,0) with no cell and (0,1) with two.
const Fault kFaults[] = {
    {"TwoCellsOnePosition", [](GameHarness& h) { h.Cell(0, 0)->cat.idY = 1; },
     "positions not held by exactly one cell: (0,0) by 0 (0,1) by 2"},
    {"CellOffTheBoard", [](GameHarness& h) { h.Cell(4, 4)->cat.idX = 10; }, "cells off the board at (10,4)"},
    {"EmptyUnderACat", [](GameHarness& h) { h.Cell(9, 3)->cat.typeCat = CatType::CATEMPTY; },
     "column 3: empty cell at row 9 under a cat at row 0"},
    {"NegativeCoins", [](GameHarness&) { PreferenceStore::SetInt(StringData::COIN, -1); }, "COIN is -1"},
    {"NegativeStock", [](GameHarness&) { PreferenceStore::SetInt(StringData::BOMBITEM, -2); },
     "BOMBITEM is -2"},
    {"LevelRisesMidBoard", [](GameHarness&) { PreferenceStore::SetInt(StringData::CURRENT, 1); },
     "level index rose from 0 to 1 on a board that has not ended"},
    {"LevelJumps", [](GameHarness&) { PreferenceStore::SetInt(StringData::CURRENT, 2); },
     "level index jumped from 0 to 2"},
    // Hidden without going back: neither idle nor on the board.
    {"CellLostFromThePool", [](GameHarness& h) { h.Cell(2, 2)->GetElement().SetActive(false); },
     "1 neither idle nor shown"},
    {"CellIdleAndOnTheBoard", [](GameHarness& h) { Pools().CatsItem.push_back(h.Cell(0, 0)); },
     "1 of its cells are back in the pool"},
    {"ScoreNumberLost", [](GameHarness&) { Pools().scoreImagesQueue.pop_front(); }, "score number pool"},
    {"EffectLost", [](GameHarness&) { Pools().CatQueu["CAT"].pop_front(); },
     "effect pool CAT: 23 queued, made 24"},
    {"MarkerTwice", [](GameHarness&) { Pools().CatSkill.push_back(Pools().CatSkill.front()); },
     "skill marker pool"},
    {"CellRestsOffItsPlace",
     [](GameHarness& h) {
         // Shifts the cell without touching its row and column. This fault is watched for longer,
         // as the report concerns where a cell rests.
         Element& e = h.Cell(5, 5)->GetElement();
         e.SetLocalPosition(e.LocalPosition() + Vec3(50, 0, 0));
     },
     "cell (5,5) rests at", 1.2f},
};

INSTANTIATE_TEST_SUITE_P(SoakChecker, Faults, ::testing::ValuesIn(kFaults),
                         ::testing::PrintToStringParamName());

// Back to 0 is a fresh start only from the home screen or the lose panel.
TEST(SoakChecker, LevelBackToZeroMidGameIsAViolation) {
    Ready r;
    // Set before the checker's first look, so 3 is the first level it sees and not a jump from 0.
    // The drop to 0 further down is then the only change it can report.
    PreferenceStore::SetInt(StringData::CURRENT, 3);  // as a game at level 4 is
    r.Frames(2);
    ASSERT_EQ(r.checker.ViolationCount(), 0u) << r.checker.Describe();
    PreferenceStore::SetInt(StringData::CURRENT, 0);
    r.Frames(1);
    EXPECT_NE(r.checker.Describe().find("went back from 3 to 0 without a fresh start"), std::string::npos)
        << r.checker.Describe();
}

}  // namespace
}  // namespace wp
