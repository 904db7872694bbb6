// The gentle hint: the largest group glows once the board has waited 8 s for a
// tap, goes at the next one, and stays away when the player or a ranked daily
// board says so.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BoardHint.h"
#include "board/HintGate.h"
#include "persistence/PlayerSettings.h"
#include "tests/board/BoardTestUtil.h"

namespace wp {
namespace {

// A yellow group of five, one of three, and lone cats everywhere else.
std::string TwoGroups() {
    return Paint(NoMoveBoard(), {{0, 0}, {0, 1}, {0, 2}, {5, 4}, {5, 5}, {5, 6}, {6, 4}, {4, 4}}, 'Y');
}

BoardHint& HintOf(GameHarness& h) {
    Element* layer = h.Board().Map->Find("Hint");
    EXPECT_NE(layer, nullptr);
    return *layer->GetComponent<BoardHint>();
}

std::vector<std::pair<int, int>> Places(const BoardHint& hint) {
    std::vector<std::pair<int, int>> out;
    for (const CatItem* c : hint.Group()) out.push_back({c->cat.idX, c->cat.idY});
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Hint, AppearsAfterEightQuietSecondsOverTheLargestGroupAndGoesAtTheNextTap) {
    ReadyBoard b(TwoGroups());
    GameHarness& h = b.h;
    BoardHint& hint = HintOf(h);
    h.Tap(8, 0);  // a lone cat: the quiet starts now
    h.RunFor(BoardHint::kWait - 0.1f);
    EXPECT_FALSE(hint.Showing()) << "not before";
    h.RunFor(0.2f);
    ASSERT_TRUE(hint.Showing());
    const std::vector<std::pair<int, int>> largest = {{4, 4}, {5, 4}, {5, 5}, {5, 6}, {6, 4}};
    EXPECT_EQ(Places(hint), largest);
    for (std::size_t i = 0; i < hint.Group().size(); ++i) {
        EXPECT_TRUE(hint.glows[i]->ActiveInHierarchy());
        EXPECT_EQ(hint.glows[i]->Position(), hint.Group()[i]->GetElement().Position()) << "over its cat";
    }
    EXPECT_FALSE(hint.glows[hint.Group().size()]->ActiveSelf());
    EXPECT_EQ(h.Board().Map->Children().back().get(), &hint.GetElement()) << "drawn over every cell";

    h.RunFor(5);
    EXPECT_TRUE(hint.Showing()) << "until the next tap";
    h.Tap(8, 0);
    EXPECT_FALSE(hint.Showing());
    for (Element* glow : hint.glows) EXPECT_FALSE(glow->ActiveSelf());
    h.RunFor(BoardHint::kWait - 0.1f);
    EXPECT_FALSE(hint.Showing()) << "a new quiet spell starts at the tap";
}

TEST(Hint, LargestGroupOfATieIsTheFirstInRowOrderAndNoneWithoutAMove) {
    ReadyBoard b(Paint(NoMoveBoard(), {{7, 0}, {7, 1}, {2, 8}, {2, 9}}, 'Y'));
    const std::vector<CatItem*> tie = BoardHint::LargestGroup(b.h.Board());
    ASSERT_EQ(tie.size(), 2u);
    EXPECT_EQ(tie[0]->cat.idX, 2);
    b.h.SetBoard(NoMoveBoard());
    EXPECT_TRUE(BoardHint::LargestGroup(b.h.Board()).empty());
}

// Each way of keeping it away, against the same quiet board.
TEST(Hint, NeverShowsWhenTurnedOffOnARankedDailyBoardOrWhilePaused) {
    struct Case {
        const char* name;
        bool setting, gate, paused;
        bool shows;
    };
    for (const Case& c :
         {Case{"on", true, true, false, true}, Case{"setting off", false, true, false, false},
          Case{"gate closed", true, false, false, false}, Case{"paused", true, true, true, false}}) {
        ReadyBoard b(TwoGroups());
        PlayerSettings s = PlayerSettings::Load();
        s.hint = c.setting;
        s.Store();
        HintGate::allowed = c.gate;
        if (c.paused) b.h.Screen().OnClickPauseGame();
        b.h.RunFor(BoardHint::kWait + 1);
        EXPECT_EQ(HintOf(b.h).Showing(), c.shows) << c.name;
        HintGate::allowed = true;
    }
}

}  // namespace
}  // namespace wp
