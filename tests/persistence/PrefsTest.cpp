/*
 * Checks how stored integer preferences are seeded, repaired and read back, using an SQLite store
 * held in memory. The fixture installs that store behind the static PreferenceStore calls, so the
 * code under test and the assertions work on the same keys without passing it around. StartScene
 * plays one start of the game, and what DataPrefabs does when awakened shows up in the store. The
 * seeding tests therefore plant values, start a scene and read the keys back, while the mode,
 * key-name and player-settings tests work on the store directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "persistence/DataPrefabs.h"
#include "persistence/DataTutorials.h"
#include "persistence/ModePair.h"
#include "persistence/PlayerSettings.h"
#include "persistence/StringData.h"
#include "platform/prefs/SqlitePreferences.h"

namespace wp {
namespace {

using P = PreferenceStore;
using S = StringData;
using T = DataTutorials;

class Prefs : public testing::Test {
  protected:
    // Install gets a plain pointer; the fixture keeps ownership. GoogleTest builds a new fixture
    // object for each test, so no keys carry over from one test to the next.
    void SetUp() override { P::Install(store.get()); }
    // Uninstalls before the store member is destroyed, so the static calls are not left pointing
    // at a dead object.
    void TearDown() override { P::Install(nullptr); }

    // Starts the scene that carries DataPrefabs, the way content would.
    void StartScene(bool testSetting) {
        // The engine lives only for this call, while the store outlives it. Two calls in a row
        // therefore act as two separate starts over the same saved values.
        Engine engine;
        auto& prefabs = engine.PersistentRoot().CreateChild("DataPrefabs").AddComponent<DataPrefabs>();
        // Must be set before Awaken, which is where the component's start-up work sees it.
        prefabs.Test = testSetting;
        engine.Awaken();
    }

    std::unique_ptr<SqlitePreferences> store = std::make_unique<SqlitePreferences>(":memory:");
};

TEST_F(Prefs, FirstStartWritesTheSeventeenDefaults) {
    StartScene(false);
    // The keys are spelled out here instead of taken from the constants, so a constant whose text
    // changes fails the test; values saved under the old spelling would no longer be found.
    const std::pair<std::string_view, int> expected[] = {
        {"BOMBITEM", 3},    {"COIN", 0},          {"CURRENT", 0}, {"PAWITEM", 2},     {"RAINBOWITEM", 2},
        {"RERANGEITEM", 2}, {"SOUND", 0},         {"MODE", 0},    {"SCORETARGET", 0}, {"HIGHSCORE", 0},
        {"CONTINUE", 0},    {"HIGHSCORETIME", 0}, {"NEXT", 0},    {"bomtutorial", 0}, {"exchangetutorial", 0},
        {"catpaw", 0},      {"catrainbow", 0},
    };
    for (auto [key, value] : expected) {
        // GetInt gives 0 for a missing key and thirteen of these defaults are 0, so only HasKey
        // can tell a written default from an absent one.
        EXPECT_TRUE(P::HasKey(key)) << key;
        EXPECT_EQ(P::GetInt(key), value) << key;
    }
    for (std::string_view unset : {S::SCOREUSETIME, S::DAY, S::WHEEL}) {
        EXPECT_FALSE(P::HasKey(unset)) << unset;
        EXPECT_EQ(P::GetInt(unset), 0) << unset;
    }
    // The table is the list above, in that order.
    ASSERT_EQ(DataPrefabs::Defaults().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(DataPrefabs::Defaults()[i].key, expected[i].first);
}

TEST_F(Prefs, LaterStartsKeepWhatIsThere) {
    P::SetInt(S::COIN, 500);
    // A stored 0 must count as present. Seeding that looked at the value instead of the key would
    // turn it back into 3.
    P::SetInt(S::BOMBITEM, 0);
    P::SetInt(S::PAWITEM, 17);
    StartScene(false);
    StartScene(false);
    EXPECT_EQ(P::GetInt(S::COIN), 500);
    EXPECT_EQ(P::GetInt(S::BOMBITEM), 0);
    EXPECT_EQ(P::GetInt(S::PAWITEM), 17);
    EXPECT_EQ(P::GetInt(S::RAINBOWITEM), 2);  // the missing ones still arrive

    // After delete-all the next start writes the defaults again.
    P::DeleteAll();
    StartScene(false);
    EXPECT_EQ(P::GetInt(S::BOMBITEM), 3);
    EXPECT_EQ(P::GetInt(S::COIN), 0);
}

// Only negative amounts are raised: -1200 and -1 become 0, not the defaults, and a stock of 4
// stays 4.
TEST_F(Prefs, NegativeCoinsAndStocksStartAtZero) {
    P::SetInt(S::COIN, -1200);
    P::SetInt(S::RAINBOWITEM, -1);
    P::SetInt(S::PAWITEM, 4);
    P::SetInt(S::SCOREUSE, -7);  // not a balance: left to its readers
    StartScene(false);
    EXPECT_EQ(P::GetInt(S::COIN), 0);
    EXPECT_EQ(P::GetInt(S::RAINBOWITEM), 0);
    EXPECT_EQ(P::GetInt(S::PAWITEM), 4);
    EXPECT_EQ(P::GetInt(S::SCOREUSE), -7);
}

TEST_F(Prefs, TestSettingResetsItemsAndTutorialsOnEveryStart) {
    P::SetInt(S::COIN, 900);
    P::SetInt(S::HIGHSCORE, 45000);
    P::SetInt(S::CURRENT, 6);
    P::SetInt(S::SCOREUSETIME, 3100);
    P::SetInt(S::HIGHSCORETIME, 8000);
    P::SetInt(S::SCOREUSE, 2500);
    P::SetInt(S::BOMBITEM, 1);
    for (std::string_view t : {T::BOMB, T::EXCHANGE, T::CATPAW, T::CATRAINBOW}) P::SetInt(t, 1);

    StartScene(true);
    // Every item goes to 10, both the bomb stock saved as 1 and the three that had no key and
    // would otherwise get 2.
    for (std::string_view item : {S::BOMBITEM, S::PAWITEM, S::RAINBOWITEM, S::RERANGEITEM})
        EXPECT_EQ(P::GetInt(item), 10) << item;
    // The reset is not symmetric between modes: HIGHSCORETIME is cleared but HIGHSCORE stays, and
    // SCOREUSE is cleared but SCOREUSETIME stays.
    for (std::string_view zero :
         {S::HIGHSCORETIME, S::SCOREUSE, T::BOMB, T::EXCHANGE, T::CATPAW, T::CATRAINBOW})
        EXPECT_EQ(P::GetInt(zero), 0) << zero;
    EXPECT_EQ(P::GetInt(S::COIN), 900);
    EXPECT_EQ(P::GetInt(S::HIGHSCORE), 45000);
    EXPECT_EQ(P::GetInt(S::CURRENT), 6);
    EXPECT_EQ(P::GetInt(S::SCOREUSETIME), 3100);

    P::SetInt(S::PAWITEM, 4);  // spent during play; the next start tops it up again
    StartScene(true);
    EXPECT_EQ(P::GetInt(S::PAWITEM), 10);
}

// The two sets of keys can differ by case alone, so the store has to compare keys
// case-sensitively. Otherwise writing 7 to "CATPAW" would overwrite the 1 saved under "catpaw".
TEST_F(Prefs, TutorialFlagsAreNotTheEffectNames) {
    EXPECT_EQ(T::CATPAW, "catpaw");
    EXPECT_EQ(S::CATPAW, "CATPAW");
    P::SetInt(T::CATPAW, 1);
    EXPECT_FALSE(P::HasKey(S::CATPAW));
    P::SetInt(S::CATPAW, 7);
    P::SetInt(S::CATRAINBOW, 7);
    EXPECT_EQ(P::GetInt(T::CATPAW), 1);
    EXPECT_EQ(P::GetInt(T::CATRAINBOW), 0);
}

TEST_F(Prefs, ModePairsFollowMode) {
    struct Case {
        int mode;
        std::string_view score, high, path;
    };
    // Only 0 selects the score names. 1, 2 and -1 all give the time names, so the choice is a test
    // against zero, not a match on 1.
    for (Case c : {Case{0, "SCORETARGET", "HIGHSCORE", "SaveGame1"},
                   Case{1, "SCOREUSETIME", "HIGHSCORETIME", "SaveGameTime1"},
                   Case{2, "SCOREUSETIME", "HIGHSCORETIME", "SaveGameTime1"},
                   Case{-1, "SCOREUSETIME", "HIGHSCORETIME", "SaveGameTime1"}}) {
        P::SetInt(S::MODE, c.mode);
        // Current looks up "MODE" on each call, so the same static pairs change their answer as
        // the loop rewrites the key.
        EXPECT_EQ(ModePairs::SCORE.Current(), c.score) << c.mode;
        EXPECT_EQ(ModePairs::HIGHSCORE.Current(), c.high) << c.mode;
        EXPECT_EQ(ModePairs::PATH.Current(), c.path) << c.mode;
    }
    P::DeleteAll();  // no "MODE" at all reads as score mode
    // SCOREUSE is the constant whose text is "SCORETARGET", the name expected for mode 0 above.
    EXPECT_EQ(ModePairs::SCORE.Current(), S::SCOREUSE);
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

// A first start, a kept choice, and a store edited by hand (out-of-range values).
TEST_F(Prefs, PlayerSettingsReadDefaultsKeepChoicesAndClampStrangeValues) {
    PlayerSettings first = PlayerSettings::Load();
    EXPECT_EQ(first.musicVolume, 100);
    EXPECT_EQ(first.effectsVolume, 100);
    EXPECT_FALSE(first.reducedMotion || first.fastSpeed || first.highContrast);
    EXPECT_TRUE(first.hint);

    PlayerSettings chosen;
    chosen.musicVolume = 35;
    chosen.effectsVolume = 0;
    // Each switch is set opposite to its default, so a field left out of Store or Load would come
    // back wrong. The effects volume of 0 likewise shows that a saved 0 is not taken for missing.
    chosen.reducedMotion = chosen.fastSpeed = chosen.highContrast = true;
    chosen.hint = false;
    chosen.Store();
    PlayerSettings back = PlayerSettings::Load();
    EXPECT_EQ(back.musicVolume, 35);
    EXPECT_EQ(back.effectsVolume, 0);
    EXPECT_TRUE(back.reducedMotion && back.fastSpeed && back.highContrast);
    EXPECT_FALSE(back.hint);

    // Volumes are held to 0..100 on loading, so 400 reads as 100 and -3 as 0. For a switch, a
    // non-zero number such as 7 reads as on.
    P::SetInt(PlayerSettings::MUSICVOLUME, 400);
    P::SetInt(PlayerSettings::EFFECTSVOLUME, -3);
    P::SetInt(PlayerSettings::HINT, 7);
    PlayerSettings odd = PlayerSettings::Load();
    EXPECT_EQ(odd.musicVolume, 100);
    EXPECT_EQ(odd.effectsVolume, 0);
    EXPECT_TRUE(odd.hint);

    P::DeleteAll();
    EXPECT_EQ(PlayerSettings::Load().musicVolume, 100);
}

}  // namespace
}  // namespace wp
