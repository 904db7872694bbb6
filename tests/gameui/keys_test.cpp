// Play without a mouse: the board cursor, the group preview, the item keys and
// the focus ring over every panel, all through the script's key and button
// commands, as the window hands them over.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/BoardCursor.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/GroupPreview.h"
#include "board/Items.h"
#include "engine/Components.h"
#include "engine/FocusRing.h"
#include "engine/PreferenceStore.h"
#include "persistence/StringData.h"
#include "support/GameHarness.h"

namespace wp {
namespace {

// Yellow: five along the top row (the cursor starts on row 4, column 4) and a pair at the bottom left.
std::string Staged() {
    // Rows count from the top, so row 9 is the bottom. The base board has no moves, which leaves
    // these two groups as the only ones to pop.
    return Paint(NoMoveBoard(), {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {9, 0}, {9, 1}}, 'Y');
}

class Keys : public ::testing::Test {
  protected:
    void SetUp() override {
        h.WaitForBoard();
        h.SetBoard(Staged());
        h.Frame();
        // Drops what starting up printed, so that a test reads only what its own keys print.
        h.TakeOutput();
    }
    // The key, then a frame; gives what the command printed.
    std::string Key(const std::string& name, const char* command = "key") {
        // Execute gives back an error text; empty means the command was accepted.
        EXPECT_EQ(h.GetEngine().Script().Execute(std::string(command) + " " + name), "");
        h.Frame();
        auto out = h.TakeOutput();
        return out.empty() ? "" : out.back();
    }
    std::string Button(const std::string& name) { return Key(name, "button"); }
    GameHarness h;
};

TEST_F(Keys, TheCursorPreviewsTheGroupUnderItAndEnterPopsIt) {
    EXPECT_EQ(Key("up"), "cursor 4 4") << "the first key shows the cursor where it is";
    EXPECT_TRUE(GroupPreview::Instance->Group().empty()) << "a lone cat pops nothing: no preview";
    // Four presses go from row 4 to row 0; the other two push against the edge and must not wrap
    // round.
    for (int i = 0; i < 6; ++i) Key("up");
    EXPECT_EQ(Key("left"), "cursor 0 3") << "it stops at the edge";
    const std::string before = h.BoardText();
    h.RunFor(0.5f);
    EXPECT_EQ(GroupPreview::Instance->Group().size(), 5u);
    EXPECT_EQ(GroupPreview::Instance->Points(), 5 * SCORE::PerCat(5));
    EXPECT_EQ(h.BoardText(), before) << "the preview changes nothing";

    Key("enter");
    EXPECT_TRUE(GroupPreview::Instance->Group().empty()) << "gone while the move plays";
    h.RunFor(2.0f);
    EXPECT_EQ(PreferenceStore::GetInt(StringData::SCOREUSE), 5 * SCORE::PerCat(5));
    // These characters are columns 0 to 4 of the top row; nothing lies above to fall in, so they
    // stay empty.
    EXPECT_EQ(h.BoardText().substr(0, 5), ".....");
}

TEST_F(Keys, TheControllerPlaysTheSameMovesAndAMouseMovingPutsTheCursorAway) {
    // The first press only shows the cursor, so six presses make five steps, from row 4 to row 9.
    // Four to the left then reach column 0.
    for (const char* b : {"dpdown", "dpdown", "dpdown", "dpdown", "dpdown", "dpdown"}) Button(b);
    for (int i = 0; i < 4; ++i) Button("dpleft");
    EXPECT_EQ(Button("dpright"), "cursor 9 1");
    EXPECT_EQ(GroupPreview::Instance->Group().size(), 2u);

    // The mouse at rest over the top row previews its group instead.
    h.GetEngine().PointerHover(h.Cell(0, 2)->GetElement().Position().XY());
    h.Frame();
    EXPECT_FALSE(BoardCursor::Instance->Shown());
    EXPECT_EQ(GroupPreview::Instance->Group().size(), 5u);
    h.GetEngine().PointerLeft();
    h.Frame();
    EXPECT_TRUE(GroupPreview::Instance->Group().empty());

    // A hidden cursor spends the press on showing itself and does not move, so the next button
    // pops the pair.
    Button("dpup");  // back where it was, over the pair
    Button("a");
    h.RunFor(2.0f);
    EXPECT_EQ(PreferenceStore::GetInt(StringData::SCOREUSE), 2 * SCORE::PerCat(2));
}

TEST_F(Keys, NumberKeysAndShouldersArmTheItemsAndAnArmedItemHidesThePreview) {
    // With two of each, a stock of 1 shows an item taken on arming and 2 one given back.
    for (const ItemRow& item : kItems) PreferenceStore::SetInt(item.stockKey, 2);
    Key("up");
    Key("2");
    EXPECT_TRUE(*Item(ItemId::Rerange).armed);
    EXPECT_EQ(PreferenceStore::GetInt(StringData::RERANGEITEM), 1);
    Key("3");
    EXPECT_TRUE(*Item(ItemId::Bomb).armed) << "another item's key swaps the armed one";
    EXPECT_FALSE(*Item(ItemId::Rerange).armed);
    EXPECT_EQ(PreferenceStore::GetInt(StringData::RERANGEITEM), 2) << "and gives the first one back";
    Key("3");
    EXPECT_EQ(ArmedItem(), nullptr) << "the same key again gives it back";

    Button("leftshoulder");
    EXPECT_TRUE(*Item(ItemId::Rainbow).armed) << "from none, the left shoulder takes the last";
    Button("rightshoulder");
    EXPECT_TRUE(*Item(ItemId::Paw).armed) << "and the right one goes round to the first";
    // The cursor has shown at 4 4 since the first key, so this brings it to 0 4, on the group of
    // five.
    for (int i = 0; i < 4; ++i) Key("up");
    EXPECT_TRUE(GroupPreview::Instance->Group().empty()) << "an armed paw takes a column, not the group";
    Key("enter");
    h.RunFor(3.0f);
    const std::string after = h.BoardText();
    // Ten gaps are one full column; popping the group under the cursor would have left five.
    EXPECT_EQ(std::count(after.begin(), after.end(), '.'), 10) << "the paw took the cursor's column";
    EXPECT_EQ(PreferenceStore::GetInt(StringData::PAWITEM), 1);
}

// Every button a finger could press now, reached by arrows alone from where the ring starts.
std::set<wp::Button*> Reached(GameHarness& h) {
    FocusRing& ring = *FocusRing::Instance;
    // Hiding the ring and moving it by nothing puts it on its starting button, whatever had the
    // focus before.
    ring.Hide();
    ring.Move({0, 0});
    std::set<wp::Button*> seen, todo;
    if (Button* first = ring.Focused()) todo.insert(first);
    while (!todo.empty()) {
        wp::Button* b = *todo.begin();
        todo.erase(todo.begin());
        if (!seen.insert(b).second) continue;
        for (Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
            // A move shifts the ring, so it goes back to b before each direction. It is left
            // wherever the last try ended, so callers must place it anew before pressing Enter.
            ring.Focus(*b);
            if (ring.Move(d)) todo.insert(ring.Focused());
        }
    }
    (void)h;
    return seen;
}

std::set<std::string> Operations(const std::set<wp::Button*>& buttons) {
    std::set<std::string> out;
    for (wp::Button* b : buttons) out.insert(b->FirstOperation());
    return out;
}

TEST_F(Keys, ThePausePanelTakesTheArrowsAndEveryButtonIsReachedOnlyAmongThoseOnTop) {
    Key("up");
    EXPECT_EQ(Key("escape"), "cursor 4 4");
    h.RunFor(1.0f);
    ASSERT_TRUE(GAMEINFO::GAMEPAUSE);
    EXPECT_EQ(Key("down"), "focus OnClickUnPauseGame") << "the ring starts on the panel's main button";
    EXPECT_FALSE(BoardCursor::Instance->TakesKeys());
    const auto ops = Operations(Reached(h));
    EXPECT_TRUE(ops.count("OnClickUnPauseGame") && ops.count("OnClickButtonMainMenu"));
    EXPECT_FALSE(ops.count("OnClickPauseGame") || ops.count("OnClickButtonSkilPaw"))
        << "nothing under the panel's veil";

    FocusRing::Instance->Focus(*h.GetEngine().FindButtonFor("OnClickUnPauseGame"));
    Key("enter");
    h.RunFor(1.0f);
    EXPECT_FALSE(GAMEINFO::GAMEPAUSE) << "Enter pressed resume";
    // The down pressed on the panel never moved the cursor: it is still at 4 4, so left gives 4 3.
    EXPECT_EQ(Key("left"), "cursor 4 3") << "the board takes the keys again";
}

TEST(KeysHome, EveryButtonOfTheHomeScreenIsReachedAndEnterStartsTheGame) {
    GameHarness h{GameHarness::Options{.screen = 0}};
    h.RunFor(2.0f);
    // Buttons that are absent or covered are passed over here, so the count of four below makes
    // sure none dropped out unnoticed.
    std::set<wp::Button*> pressable;
    for (const char* op :
         {"OnClickNewGameButton", "OnClickButtonRank", "OnClickButtonSpin", "OnClickButtonSound"})
        if (wp::Button* b = h.GetEngine().FindButtonFor(op); b && FingerCanPress(h.GetEngine(), *b))
            pressable.insert(b);
    ASSERT_EQ(pressable.size(), 4u);
    const auto reached = Reached(h);
    for (wp::Button* b : pressable) EXPECT_TRUE(reached.count(b)) << b->FirstOperation();

    FocusRing::Instance->Hide();
    h.TakeOutput();
    EXPECT_EQ(h.GetEngine().Script().Execute("key down"), "");
    EXPECT_EQ(h.TakeOutput().back(), "focus OnClickNewGameButton");
    h.GetEngine().Script().Execute("key enter");
    h.RunFor(2.0f);
    EXPECT_EQ(h.GetEngine().CurrentScreen(), 1);
}

}  // namespace
}  // namespace wp
