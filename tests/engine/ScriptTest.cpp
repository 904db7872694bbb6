/*
 * Runs small text scripts against a screen of buttons and checks their effects, their timing and
 * the exact error texts. The fixture captures script output and counts clicks, and its Run helper
 * loads a text and then alternates one script tick with one engine frame. Loading can already
 * refuse a script, while other errors appear only when their line is reached; both end up in the
 * runner's error text. Preferences are static, so the fixture empties them before each test.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/PreferenceStore.h"

namespace wp {
namespace {

class Scripts : public test::EngineTest {
  protected:
    Scripts() {
        PreferenceStore::Install(nullptr);
        PreferenceStore::DeleteAll();
        engine.Script().output = [this](std::string_view s) { out.emplace_back(s); };
        Element& play = Box("PlayButton", {0, 300});
        play.AddComponent<Button>().AddListener("OnClickPlay", [this] { ++plays; });
        Element& hidden = Box("HiddenButton", {0, 0});
        hidden.AddComponent<Button>().AddListener("OnClickHidden", [] {});
        hidden.SetActive(false);
        Element& locked = Box("LockedButton", {0, -300});
        locked.AddComponent<Button>().interactable = false;
        Element& covered = Box("CoveredButton", {300, 0});
        covered.AddComponent<Button>();
        // Made after CoveredButton and at the same position, so it lies on top and takes the
        // click; the ClickCovered case depends on this order.
        Box("Curtain", {300, 0});
        engine.Awaken();
    }
    // Runs the script frame by frame, as the app does, until it ends or fails.
    bool Run(const std::string& text, int maxFrames = 600) {
        ScriptRunner& s = engine.Script();
        // A refused text returns here, before any tick or frame.
        if (!s.Load(text)) return false;
        for (int i = 0; i < maxFrames && !s.Finished() && !s.Failed(); ++i) {
            s.Tick();
            engine.Frame(s.frameTime);
        }
        // Running out of frames also counts as success, so a script that is still waiting gives
        // true; callers that care must check Finished.
        return !s.Failed();
    }
    std::vector<std::string> out;
    int plays = 0;
};

TEST_F(Scripts, RunCommandsThroughTheInputPathAndWaitInFrames) {
    EXPECT_TRUE(
        Run("# a comment line\n"
            "pref set COIN 40   # trailing comment\n"
            "\n"
            "click OnClickPlay\n"
            "click PlayButton\n"
            "wait 0.5\n"
            "pref get COIN\n"));
    // One click named the listener and the other the element, and both reached the same button.
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(out, std::vector<std::string>{"COIN=40"});
    EXPECT_EQ(PreferenceStore::GetInt("COIN"), 40);
}

TEST_F(Scripts, WaitCountsFramesOfTheFrameTime) {
    ScriptRunner& s = engine.Script();
    ASSERT_TRUE(s.Load("wait 0.5\npref get COIN\n"));
    // The wait covers 0.5 s in 30 frames, which makes a frame 1/60 s. The first 30 ticks therefore
    // print nothing, and the 31st runs the line after the wait.
    for (int i = 0; i < 30; ++i) {
        s.Tick();
        engine.Frame(s.frameTime);
    }
    EXPECT_TRUE(out.empty());
    s.Tick();
    EXPECT_EQ(out.size(), 1u);
    EXPECT_TRUE(s.Finished());
}

// Found by fuzzing: a wait longer than a frame count can hold overflowed the
// conversion to frames. It waits for good instead.
TEST_F(Scripts, WaitTooLongToCountWaitsForGood) {
    std::ifstream in(std::string(WP_SOURCE_DIR) + "/tests/fixtures/engine/wait-beyond-frame-count.script");
    std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(fixture.empty());
    // At 60 frames a second 2e17 s is 1.2e19 frames, above the largest signed 64-bit value of
    // about 9.2e18; 3.4e38 is close to the largest float even before it is turned into frames.
    for (std::string script : {fixture, std::string("wait 3.4e38\npref set COIN 1\n"),
                               std::string("wait 2e17\npref set COIN 1\n")}) {
        EXPECT_TRUE(Run(script, 300)) << script;
        ScriptRunner& s = engine.Script();
        EXPECT_FALSE(s.Failed()) << s.Error();
        // Neither failed nor finished after 300 frames means the script is still in its wait, so
        // the pref line behind it has not run.
        EXPECT_FALSE(s.Finished()) << script;
        EXPECT_EQ(PreferenceStore::GetInt("COIN"), 0) << script;
    }
}

// One row of the table: name becomes the suffix of the test's name, and error must match the
// runner's text exactly, line number included.
struct ScriptError {
    const char* name;
    const char* script;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ScriptError& c, std::ostream* os) {
    *os << c.name;
}

class ScriptErrors : public Scripts, public testing::WithParamInterface<ScriptError> {};

TEST_P(ScriptErrors, NameTheLine) {
    EXPECT_FALSE(Run(GetParam().script));
    EXPECT_EQ(engine.Script().Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    testing::Values(
        ScriptError{"UnknownCommand", "# start\n\nfrobnicate 3\n", "line 3: unknown command 'frobnicate'"},
        ScriptError{"WaitNotANumber", "wait 0.1\nwait soon\n",
                    "line 2: wait needs a number of seconds >= 0, got 'soon'"},
        ScriptError{"WaitNegative", "wait -1\n", "line 1: wait needs a number of seconds >= 0, got '-1'"},
        ScriptError{"WaitTrailingJunk", "wait 1s\n", "line 1: wait needs a number of seconds >= 0, got '1s'"},
        ScriptError{"WaitMissing", "wait\n", "line 1: usage: wait SECONDS"},
        ScriptError{"PrefValueNotAnInteger", "pref set COIN 1.5\n",
                    "line 1: pref set needs an integer value, got '1.5'"},
        ScriptError{"PrefValueTooLarge", "pref set COIN 99999999999\n",
                    "line 1: pref set needs an integer value, got '99999999999'"},
        ScriptError{"ScreenOutOfRange", "screen 2\n", "line 1: screen needs 0 (home) or 1 (game), got '2'"},
        ScriptError{"ClickAbsent", "click OnClickNothing\n",
                    "line 1: no button runs 'OnClickNothing' and no element has that name"},
        ScriptError{"ClickHidden", "click HiddenButton\n", "line 1: 'HiddenButton' is hidden"},
        ScriptError{"ClickNotInteractable", "wait 0\nclick LockedButton\n",
                    "line 2: 'LockedButton' is not interactable"},
        ScriptError{"ClickCovered", "click CoveredButton\n",
                    "line 1: 'CoveredButton' is covered by 'Curtain'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A typo at the end of a long script is found before anything of it runs.
TEST_F(Scripts, LoadRejectsAnUnknownCommandBeforeRunningAnything) {
    ScriptRunner& s = engine.Script();
    EXPECT_FALSE(s.Load("pref set COIN 5\nwait 10\nclick OnClickPlay\ntpa 3 4\n"));
    EXPECT_EQ(s.Error(), "line 4: unknown command 'tpa'");
    // A tick after a refused load must do nothing; the valid first line would otherwise set COIN
    // to 5.
    s.Tick();
    EXPECT_EQ(PreferenceStore::GetInt("COIN"), 0);
}

TEST_F(Scripts, RegisteredCommandsTakeTheLongestMatch) {
    std::vector<std::string> seen;
    engine.Script().Register("dump", [&](const ScriptRunner::Args& a) {
        seen.push_back("dump " + std::to_string(a.size()));
        return std::string();
    });
    engine.Script().Register("dump board", [&](const ScriptRunner::Args& a) {
        seen.push_back("dump board " + std::to_string(a.size()));
        return std::string();
    });
    EXPECT_TRUE(Run("dump board\ndump x y\n"));
    // The arguments are the words left after the matched name: none after "dump board", and x and
    // y after "dump". Had the shorter name won, the first entry would be "dump 1".
    EXPECT_EQ(seen, (std::vector<std::string>{"dump board 0", "dump 2"}));
}

}  // namespace
}  // namespace wp
