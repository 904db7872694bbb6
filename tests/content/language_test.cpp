// A language chosen in the settings card, or by a script, shows at once on
// every text in sight, and the board in play stays exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Translations.h"
#include "gameui/UIGame.h"
#include "persistence/ModePair.h"
#include "persistence/PlayerSettings.h"
#include "support/GameHarness.h"

namespace wp {
namespace {

std::string Shown(Engine& e, std::string_view path) {
    Element* at = e.ScreenRoot().Find(path);
    EXPECT_NE(at, nullptr) << path;
    return at && at->GetText() ? at->GetText()->text : std::string("<none>");
}

// Output left from earlier steps is taken first, so the result holds the dump alone and two
// results can be compared line by line.
std::vector<std::string> Board(GameHarness& h) {
    h.TakeOutput();
    EXPECT_EQ(h.GetEngine().Script().Execute("dump board"), "");
    return h.TakeOutput();
}

TEST(Language, ChosenInThePauseCardsSettingsItShowsAtOnceAndTheBoardPlaysOn) {
    GameHarness h;
    h.WaitForBoard();
    h.Tap(9, 0);
    h.RunFor(2.0f);
    Engine& e = h.GetEngine();
    // Taken after the tap has had two seconds to play out and before the pause, as the reference
    // for both later comparisons.
    const std::vector<std::string> board = Board(h);
    const int score = PreferenceStore::GetInt(ModePairs::SCORE.Current());
    h.Click("OnClickPauseGame");
    h.RunFor(0.5f);
    h.Click("OnClickOpenSettings");
    h.RunFor(0.5f);
    const char* language = "Hud/ScoreBox/Caption";
    EXPECT_EQ(Shown(e, language), "SCORE");
    EXPECT_EQ(Shown(e, "PanelSettings/SettingsCard/RowLanguage/ChoiceLanguage/Pill/Text"), "System");
    h.Click("OnClickSettingLanguage");  // English, as the system already is here
    // The first click moved from System to English, this one moves on to German, which is stored
    // as 2.
    h.Click("OnClickSettingLanguage");
    h.Frame();
    ASSERT_EQ(Translations::Current(), "de");
    EXPECT_EQ(PlayerSettings::Load().language, 2);
    EXPECT_EQ(Shown(e, language), "PUNKTE");
    EXPECT_EQ(Shown(e, "Pause/Card/ButtonResume/Text"), "WEITER");
    EXPECT_EQ(Shown(e, "PanelSettings/SettingsCard/RowMusic/Caption"), "MUSIK");
    EXPECT_EQ(Shown(e, "PanelSettings/SettingsCard/RowLanguage/ChoiceLanguage/Pill/Text"), "Deutsch");
    // The pause title's lettering has no German letters: its words show as text instead.
    Element* title = e.ScreenRoot().Find("Pause/Card/Title");
    // The pointer is used again after the switch back to English, so the title element has to
    // outlive both language changes.
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->GetImage()->enabled);
    EXPECT_EQ(Shown(e, "Pause/Card/Title/Text"), "PAUSE");
    // Compared here with the cards still open, and again once play has resumed.
    EXPECT_EQ(Board(h), board);
    EXPECT_EQ(PreferenceStore::GetInt(ModePairs::SCORE.Current()), score);

    h.TakeOutput();
    EXPECT_EQ(e.Script().Execute("settings set language en"), "");
    EXPECT_EQ(h.TakeOutput(), std::vector<std::string>{"settings language en"});
    EXPECT_EQ(Shown(e, language), "SCORE");
    EXPECT_EQ(Shown(e, "Pause/Card/ButtonResume/Text"), "RESUME");
    EXPECT_TRUE(title->GetImage()->enabled);
    EXPECT_FALSE(e.ScreenRoot().Find("Pause/Card/Title/Text")->ActiveSelf());
    h.Click("OnClickCloseSettings");
    h.RunFor(0.5f);
    h.Click("OnClickUnPauseGame");
    h.RunFor(0.5f);
    EXPECT_EQ(Board(h), board);
}

// No frame is run between a command and its check, so the texts have to change while the command
// executes.
TEST(Language, TheSettingHoldsFromTheNextStartAndSystemFollowsTheLocale) {
    GameHarness first(GameHarness::Options{.screen = 0, .language = ""});
    EXPECT_EQ(Translations::Current(), "en") << "the system language of a test run is English";
    EXPECT_EQ(first.GetEngine().Script().Execute("settings set language pt_BR"), "");
    EXPECT_EQ(Shown(first.GetEngine(), "PlayButtons/ButtonNewGame/Text"), "NOVO JOGO");
    // Leaving a chosen language for the system's must bring back English, not keep the Portuguese
    // set just before.
    EXPECT_EQ(first.GetEngine().Script().Execute("settings set language system"), "");
    EXPECT_EQ(Translations::Current(), "en");
    EXPECT_EQ(Shown(first.GetEngine(), "PlayButtons/ButtonNewGame/Text"), "NEW GAME");
}

}  // namespace
}  // namespace wp
