// Out of the player's sight (the window hidden, minimised or behind another)
// the game pauses as its pause button would and stays paused until the player
// resumes; the clock, the revive countdown and the sound hold meanwhile.
#include <gtest/gtest.h>

#include "audio/Audiomanager.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "tests/gameui/end_world.h"

namespace wp::test {
namespace {

TEST(Focus, LosingSightPausesTheClockAndTheSoundUntilThePlayerResumes) {
    EndWorld w;
    EndWorld::SetPref(StringData::MODE, 1);  // the clock reads the mode each frame
    w.h.RunFor(0.5f);
    UIGame& ui = w.Screen();
    const float clock = w.Board().TimeGame;

    w.h.GetEngine().SetInFocus(false);
    EXPECT_TRUE(GAMEINFO::GAMEPAUSE);
    EXPECT_TRUE(EndWorld::Shown(ui.Pause));
    w.h.RunFor(5.0f);
    EXPECT_FLOAT_EQ(w.Board().TimeGame, clock) << "the clock stands still";
    Audiomanager::PlayClickButtonSoundClick();
    for (AudioSource* s : Audiomanager::Instance->listAudioSourceCustom)
        EXPECT_NE(s->clip, Audiomanager::Instance->clipButtonClick.clip) << "no effect starts while hidden";

    w.h.GetEngine().SetInFocus(true);
    w.h.RunFor(1.0f);
    EXPECT_TRUE(GAMEINFO::GAMEPAUSE) << "back in sight, still paused";
    EXPECT_TRUE(EndWorld::Shown(ui.Pause));
    EXPECT_FLOAT_EQ(w.Board().TimeGame, clock);

    w.h.Click("OnClickUnPauseGame");
    w.h.RunFor(1.0f);
    EXPECT_FALSE(GAMEINFO::GAMEPAUSE);
    EXPECT_FALSE(EndWorld::Shown(ui.Pause));
    EXPECT_LT(w.Board().TimeGame, clock - 0.9f) << "the clock runs again";
}

// The pause comes over an open panel, and holds the revive countdown with the game.
TEST(Focus, APauseOverTheReviveOfferHoldsItsCountdown) {
    EndWorld w;
    UIGame& ui = w.Screen();
    ui.GameLose();
    w.h.RunFor(1.0f);
    const float left = ui.timeRewardCoundown;
    w.h.GetEngine().SetInFocus(false);
    w.h.RunFor(10.0f);
    EXPECT_FLOAT_EQ(ui.timeRewardCoundown, left);
    EXPECT_TRUE(EndWorld::Shown(ui.panelRewardScore));
    EXPECT_GT(ui.Pause->SiblingIndex(), ui.panelRewardScore->SiblingIndex()) << "drawn over the offer";
    w.h.GetEngine().SetInFocus(true);
    w.h.Click("OnClickUnPauseGame");
    w.h.RunFor(left + 0.5f);
    EXPECT_FALSE(EndWorld::Shown(ui.panelRewardScore)) << "the countdown ran out after the resume";
}

}  // namespace
}  // namespace wp::test
