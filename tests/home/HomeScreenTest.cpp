/*
 * Drives the home screen through its button handlers and simulated time, then reads the outcome
 * from the preference store, animator flags, panels and board. Keys written before Open() play the
 * part of an earlier run, because the screen picks them up as it starts. Tests that continue a
 * game compare the board on screen, as letters, with the saved record that BoardOf rebuilds. The
 * RunFor() waits let panels and end sequences finish before the next click or check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/Audiomanager.h"
#include "board/CreatMap.h"
#include "board/FixScreen.h"
#include "gameui/UIGame.h"
#include "home/HomeWorld.h"
#include "persistence/DataTutorials.h"
#include "persistence/SaveLoad.h"

namespace wp::test {
namespace {

// The board a saved record rebuilds to, in the harness's letters.
std::string BoardOf(const DataInfo& info) {
    static constexpr char kLetters[] = "YPBGW";
    std::string out;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            // The record is a flat list, row by row: row 3, column 4 is entry 34. A record that is
            // too short reads as -1 there, so its missing cells become gaps.
            const std::size_t i = static_cast<std::size_t>(r * 10 + c);
            const int code = i < info.CatType.size() ? info.CatType[i] : -1;
            // Codes 0 to 4 index the letters; anything else becomes a dot. For example, 2 gives
            // 'B' and -1 gives '.'.
            out += code >= 0 && code < 5 ? kLetters[code] : '.';
        }
        out += '\n';
    }
    return out;
}

using HomeScreen = HomeWorld;

TEST_F(HomeScreen, ContinueOnAFreshInstallRebuildsTheFirstRunBoardAtLevelOne) {
    Open();
    // Read before the click, so the expected board is the one the home screen wrote and not
    // something the game screen saved later.
    auto saved = SaveLoad::LoadGame(StringData::Path);
    ASSERT_TRUE(saved) << "the home screen's start-up writes both saved boards";
    const std::string expected = BoardOf(*saved);
    // A saved white cat or an empty cell would both be found by this search, so one check covers
    // the colours and the gaps.
    EXPECT_EQ(expected.find_first_of("W."), std::string::npos) << "four colours, no white, no gaps";

    h->Click("OnClickContinueButton");
    EXPECT_EQ(h->GetEngine().CurrentScreen(), 1);
    h->WaitForBoard();
    EXPECT_EQ(h->BoardText(), expected);
    EXPECT_EQ(Pref(StringData::CURRENT), 0);
    EXPECT_EQ(Pref(StringData::SCOREUSE), 0);
    EXPECT_EQ(Pref(StringData::CONTINUE), 0) << "the restored board has dropped in";
}

// Starts from a store full of leftovers: a level, a score for each mode, and the NEXT and CONTINUE
// flags. Each has a value other than zero, so a key that a new game forgets to clear is caught.
TEST_F(HomeScreen, TimeModeThenNewGameStartsATimeGameFromScratch) {
    SetPref(StringData::CURRENT, 4);
    SetPref(StringData::SCOREUSE, 61000);
    SetPref(StringData::SCOREUSETIME, 52000);
    SetPref(StringData::NEXT, 1);
    SetPref(StringData::CONTINUE, 1);
    Open();
    Animator& mode = *Home().animMode;
    // The mode button moves through three pairs of flags: IDLE alone at rest, OPEN alone while the
    // choices are up, and neither once a mode has been picked.
    EXPECT_TRUE(mode.GetBool("IDLE"));
    EXPECT_FALSE(mode.GetBool("OPEN"));

    h->Click("OnClickButtonMode");
    EXPECT_FALSE(mode.GetBool("IDLE"));
    EXPECT_TRUE(mode.GetBool("OPEN"));
    h->RunFor(0.4f);  // the choices pop up over the mode button
    h->Click("OnClickButtonModeTime");
    EXPECT_FALSE(mode.GetBool("IDLE"));
    EXPECT_FALSE(mode.GetBool("OPEN"));
    EXPECT_EQ(Pref(StringData::MODE), 1);

    h->RunFor(0.4f);
    h->Click("OnClickNewGameButton");
    EXPECT_EQ(h->GetEngine().CurrentScreen(), 1);
    for (auto key : {StringData::NEXT, StringData::CONTINUE, StringData::CURRENT, StringData::SCOREUSE,
                     StringData::SCOREUSETIME})
        EXPECT_EQ(Pref(key), 0) << key;
    // The chosen mode is the one key that must survive the reset, or the new game would start in
    // classic mode.
    EXPECT_EQ(Pref(StringData::MODE), 1);
    h->WaitForBoard();
    EXPECT_TRUE(h->Screen().TimeMode->ActiveSelf()) << "the game screen shows the clock";
}

TEST_F(HomeScreen, ContinueAfterALostGameLeftThroughTheMainMenuResumesItsLevelAndScore) {
    // The item cards of the early levels would hold the tap this game ends with.
    for (auto flag :
         {DataTutorials::BOMB, DataTutorials::EXCHANGE, DataTutorials::CATPAW, DataTutorials::CATRAINBOW})
        SetPref(flag, 1);
    Open();
    h->Click("OnClickNewGameButton");
    h->WaitForBoard();
    h->RunFor(3.0f);
    // Some levels on, far below the target, the revive spent: the last pair loses the game.
    SetPref(StringData::CURRENT, 3);
    // The pair tapped below adds 200 to this, which gives the 5200 expected after the loss.
    SetPref(StringData::SCOREUSE, 5000);
    SetPref(StringData::NEXT, 1);
    h->SetBoard(Paint(NoMoveBoard(), {{9, 0}, {9, 1}}, 'Y'));
    h->Tap(9, 0);
    // Long enough for the pair to go, the end of the game to play out and the lose panel to
    // appear.
    h->RunFor(17.0f);
    ASSERT_TRUE(h->Screen().Lose->ActiveSelf()) << "the lose panel";
    // Loaded only after the loss, because the end of the game replaces the saved board with a
    // fresh one, and that is the board Continue must bring back.
    auto fresh = SaveLoad::LoadGame(StringData::Path);
    ASSERT_TRUE(fresh);
    const int score = Pref(StringData::SCOREUSE);
    EXPECT_EQ(score, 5200) << "the pair's 200 points";

    h->Click("OnClickButtonMainMenu");
    h->RunFor(0.5f);
    ASSERT_EQ(h->GetEngine().CurrentScreen(), 0);
    h->Click("OnClickContinueButton");
    ASSERT_EQ(h->GetEngine().CurrentScreen(), 1);
    h->WaitForBoard();
    EXPECT_EQ(h->BoardText(), BoardOf(*fresh)) << "the fresh board the end of the game saved";
    EXPECT_EQ(Pref(StringData::CURRENT), 3);
    EXPECT_EQ(Pref(StringData::SCOREUSE), score);
}

// The SOUND key holds 0 for sound on and 1 for muted. Each click must change the key, the icon and
// the music source together.
TEST_F(HomeScreen, TheSoundButtonTwiceComesBackToWhereItStarted) {
    Open();
    UIHome& home = Home();
    Image& icon = *home.imgSound->GetImage();
    ASSERT_EQ(Pref(StringData::SOUND), 0);
    EXPECT_EQ(icon.sprite, home.spActiveSound);

    h->Click("OnClickButtonSound");
    EXPECT_EQ(Pref(StringData::SOUND), 1);
    EXPECT_EQ(icon.sprite, home.spMuteSound);
    EXPECT_TRUE(Audiomanager::Instance->audioSourceBackground->Mute());

    h->Click("OnClickButtonSound");
    EXPECT_EQ(Pref(StringData::SOUND), 0);
    EXPECT_EQ(icon.sprite, home.spActiveSound);
    EXPECT_FALSE(Audiomanager::Instance->audioSourceBackground->Mute());
}

TEST_F(HomeScreen, AMutedInstallStartsMutedWithTheMutedIcon) {
    // Set before Open(), so the screen finds the mute as it starts and no click is involved.
    SetPref(StringData::SOUND, 1);
    Open();
    EXPECT_EQ(Home().imgSound->GetImage()->sprite, Home().spMuteSound);
    EXPECT_TRUE(Audiomanager::Instance->audioSourceBackground->Mute());
    EXPECT_TRUE(Audiomanager::Instance->audioSourceBackground->IsPlaying()) << "the music runs, silenced";
}

// The two checks bracket the moment of hiding: the panel is still active 0.7 seconds after the
// close click and inactive by 0.8. Hiding it at once would cut off the closing animation.
TEST_F(HomeScreen, TheWheelPanelHidesOnlyAfterItsClosingAnimation) {
    Open();
    UIHome& home = Home();
    EXPECT_FALSE(home.panelSpin->ActiveSelf());
    h->Click("OnClickButtonSpin");
    EXPECT_TRUE(home.panelSpin->ActiveSelf());
    EXPECT_TRUE(home.animWheel->GetBool("OPEN"));
    h->RunFor(0.5f);

    h->Click("OnClickCloseButtonSpin");
    EXPECT_FALSE(home.animWheel->GetBool("OPEN"));
    h->RunFor(0.7f);
    EXPECT_TRUE(home.panelSpin->ActiveSelf()) << "still closing";
    h->RunFor(0.1f);
    EXPECT_FALSE(home.panelSpin->ActiveSelf());
}

TEST_F(HomeScreen, TheLeaderboardPanelSlidesInAndOutAndSwitchesTabs) {
    Open();
    UIHome& home = Home();
    // Gives the tabs time to slide to their places before positions are compared exactly.
    h->RunFor(0.2f);
    EXPECT_EQ(home.btnRankScore->AnchoredPosition().y, UIHome::kTabSelectedY);
    EXPECT_EQ(home.btnRankTime->AnchoredPosition().y, UIHome::kTabOtherY);

    h->Click("OnClickButtonRank");
    h->RunFor(0.3f);
    // The panel's first child is the card that slides; the panel itself carries the dark backdrop.
    // The reference stays usable after closing, since the panel is only made inactive.
    Element& card = *home.panelRank->Children().front();
    EXPECT_EQ(card.AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(home.panelRank->GetImage()->color.a, 0.9f);

    h->Click("OnClickButtonRankTime");
    h->RunFor(0.2f);
    EXPECT_EQ(home.btnRankScore->AnchoredPosition().y, UIHome::kTabOtherY);
    EXPECT_EQ(home.btnRankTime->AnchoredPosition().y, UIHome::kTabSelectedY);
    EXPECT_TRUE(home.PanelRankTime->ActiveSelf());
    EXPECT_FALSE(home.PanelRankScore->ActiveSelf());

    h->Click("OnClickCloseRank");
    h->RunFor(0.3f);
    EXPECT_FALSE(home.panelRank->ActiveSelf());
    // Besides being hidden, the card must be back at its starting height, ready to slide in the
    // next time.
    EXPECT_EQ(card.AnchoredPosition().y, UIHome::kPanelHiddenY);
}

TEST_F(HomeScreen, RateOpensTheStorePageOfThePackage) {
    Open();
    h->Click("OnClickButtonRate");
    ASSERT_EQ(link.opened.size(), 1u);
    EXPECT_EQ(link.opened[0], "market://details?id=com.whiskerpop.game");
}

// Letters, digits and the marks - . _ ~ pass through unchanged, and everything else becomes a
// percent code. The '&' turns into %26 and the '=' into %3D, so the text after them stays part of
// the id value and does not start a second parameter.
TEST(StoreLink, TheIdentifierCanOnlyBeTheQueryValue) {
    EXPECT_EQ(UIHome::StoreLink("com.a_b-c~d"), "market://details?id=com.a_b-c~d");
    EXPECT_EQ(UIHome::StoreLink("x&id=y z;$(rm -rf)"),
              "market://details?id=x%26id%3Dy%20z%3B%24%28rm%20-rf%29");
}

// The size label, and the four placed elements, for a few screens.
struct Screen {
    int w, h;
    const char* label;
    // Names the layout record as a pointer to member, so the table can be built before any
    // FixScreen instance exists.
    DistanceCat FixScreen::*record;
};
// The suite names its cases with PrintToStringParamName, which uses this output. It has to stay
// within characters allowed in a test name, as "1080x1920" does.
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

class ScreenSizes : public HomeWorld, public ::testing::WithParamInterface<Screen> {
  protected:
    // Left empty so that the base class does not boot at the default size; the test boots once it
    // knows its parameter.
    void SetUp() override {}
};

TEST_P(ScreenSizes, TheLabelReadsTheSizeAndTheLayoutComesFromItsRecord) {
    const Screen s = GetParam();
    Boot(s.w, s.h);
    Open();
    UIHome& home = Home();
    EXPECT_EQ(home.ScreenTxt->GetText()->text, s.label);
    const DistanceCat& d = FixScreen::Instance->*s.record;
    // The record supplies heights only. The x of the first element serves as the expected x of the
    // other three, so all four must stay in one column.
    const float x = home.PosTileCat->AnchoredPosition().x;
    EXPECT_EQ(home.PosTileCat->AnchoredPosition().y, d.posTileCatUIHome);
    EXPECT_EQ(home.PosPanelBottom->AnchoredPosition(), Vec2(x, d.posPanelBottomUIHome));
    EXPECT_EQ(home.posTileCatBottom->AnchoredPosition(), Vec2(x, d.posTileCatBottom));
    EXPECT_EQ(home.posPaneButtonGamePlay->AnchoredPosition(), Vec2(x, d.posCatButtonPlayGame));
}

INSTANTIATE_TEST_SUITE_P(Home, ScreenSizes,
                         ::testing::Values(Screen{1080, 1920, "1080 1920", &FixScreen::catDistance1080x1920},
                                           Screen{720, 1280, "720 1280", &FixScreen::catDistance720x1280},
                                           Screen{1080, 2220, "1080 2220", &FixScreen::catDistance1080x2220}),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace wp::test
