// The settings: kept across a restart and in force from the first frame of the
// next start, changed by the card's controls and by script, the volumes heard
// at once, fast play shortening a move by 1.5x while the time mode's clock
// keeps real seconds.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "audio/Audiomanager.h"
#include "board/BoardPace.h"
#include "board/CreatMap.h"
#include "board/PoolManager.h"
#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/FocusRing.h"
#include "engine/PreferenceStore.h"
#include "persistence/PlayerSettings.h"
#include "persistence/StringData.h"
#include "platform/prefs/SqlitePreferences.h"
#include "support/GameHarness.h"
#include "tests/platform/TempDir.h"

namespace wp {
namespace {

// What each voice was last asked to play at, and whether it is muted.
class HeardVolumes : public AudioBackend {
  public:
    // Puts itself in as the backend for as long as it lives. Tests declare it before the harness,
    // so the harness is torn down first, while the backend is still there.
    HeardVolumes() { AudioBackend::Install(this); }
    ~HeardVolumes() override { AudioBackend::Install(nullptr); }
    // The handle given out is the index into voices. Entries are never removed, not even by Stop,
    // so a handle stays good for the whole test and SetVolume can use it without a lookup.
    int Play(const AudioClip&, float volume, bool, bool muted) override {
        voices.push_back({volume, muted});
        return static_cast<int>(voices.size()) - 1;
    }
    void Stop(int) override {}
    bool IsPlaying(int) const override { return true; }
    void SetVolume(int voice, float volume, bool muted) override { voices[voice] = {volume, muted}; }
    void Pause(int, bool) override {}
    void Forget(const AudioClip&) override {}
    struct Voice {
        float volume;
        bool muted;
    };
    std::vector<Voice> voices;
};

// Execute returns the error text, so an empty string means the line was accepted. The output is
// taken away with each call, which lets callers compare it with exactly the lines they expect.
std::vector<std::string> Printed(GameHarness& h, const std::string& line) {
    EXPECT_EQ(h.GetEngine().Script().Execute(line), "") << line;
    return h.TakeOutput();
}

TEST(Settings, KeptAcrossARestartAndInForceFromTheFirstFrame) {
    test::TempDir dir;
    {
        // The inner scope ends the first run completely, harness first and then the store, before
        // the same file is opened again below.
        SqlitePreferences prefs(dir.File("prefs.sqlite3"));
        GameHarness first(GameHarness::Options{.screen = 0, .prefs = &prefs});
        first.Frame();
        // The right column is what the script prints back, in one spelling whatever was typed:
        // true comes back as on and 0 as off for a switch, while a volume of 0 stays a number.
        const std::pair<const char*, const char*> changes[] = {
            {"settings set music 30", "settings music 30"},
            {"settings set effects 0", "settings effects 0"},
            {"settings set reduced_motion on", "settings reduced_motion on"},
            {"settings set speed fast", "settings speed fast"},
            {"settings set high_contrast true", "settings high_contrast on"},
            {"settings set hint 0", "settings hint off"},
        };
        for (auto [line, printed] : changes)
            EXPECT_EQ(Printed(first, line), std::vector<std::string>{printed});
        first.Frame();  // the frame commits what it wrote
    }
    SqlitePreferences prefs(dir.File("prefs.sqlite3"));
    HeardVolumes heard;
    // Nothing loads by itself here, so the game screen is the first one this run shows and has to
    // find the kept settings without the home screen's help.
    GameHarness next(GameHarness::Options{.load = false, .prefs = &prefs});
    next.LoadScreen(1);
    next.Frame();
    // The language was never set in the first run, so it still reads system; the other six come
    // from the file.
    EXPECT_EQ(
        Printed(next, "settings"),
        (std::vector<std::string>{"settings music 30", "settings effects 0", "settings reduced_motion on",
                                  "settings speed fast", "settings high_contrast on", "settings hint off",
                                  "settings language system"}));
    ASSERT_NE(PoolManager::Instance, nullptr);
    // The pool's sprites are checked before the board is waited for, then the dealt cells, so both
    // the source and what is on screen wear the high-contrast set.
    for (const CatPool& kind : PoolManager::Instance->pool) {
        EXPECT_TRUE(kind.type.CatNormal->name.ends_with("_hc")) << kind.type.CatNormal->name;
        EXPECT_TRUE(kind.type.CatSmile->name.ends_with("_hc")) << kind.type.CatSmile->name;
    }
    EXPECT_EQ(BoardPace::Speed(), BoardPace::kFast);
    next.WaitForBoard();
    for (CatItem* cell : next.Board().catItems)
        EXPECT_TRUE(cell->GetElement().GetImage()->sprite->name.ends_with("_hc"))
            << cell->GetElement().GetImage()->sprite->name;
}

TEST(Settings, ScriptRefusesWhatNoControlCanSet) {
    GameHarness h(GameHarness::Options{.screen = 0});
    // One line for each way to go wrong: an unknown name, a number out of range, a word for a
    // number, a value off the list, a missing value and a missing set.
    const std::pair<const char*, const char*> refused[] = {
        {"settings set volume 50",
         "no setting 'volume'; the settings are music, effects, reduced_motion, speed, "
         "high_contrast, hint, language"},
        {"settings set music 101", "a volume is a whole number from 0 to 100"},
        {"settings set music loud", "a volume is a whole number from 0 to 100"},
        {"settings set speed slow", "'speed' is fast or normal"},
        {"settings set language klingon", "'language' is system, en, de, fr, es or pt_BR"},
        {"settings set hint", "usage: settings set NAME VALUE"},
        {"settings hint", "usage: settings, or settings set NAME VALUE"},
    };
    for (auto [line, error] : refused) EXPECT_EQ(h.GetEngine().Script().Execute(line), error) << line;
    // A refused line must not leave a key behind, and starting the game must not write defaults
    // either.
    EXPECT_FALSE(PreferenceStore::HasKey(PlayerSettings::MUSICVOLUME));
    EXPECT_FALSE(PreferenceStore::HasKey(PlayerSettings::FASTSPEED));
}

// A press on the slider's bar at a share of its travel, as a finger gives it.
void PressBar(GameHarness& h, std::string_view slider, float share) {
    Element* pad = h.GetEngine().FindByName(slider);
    ASSERT_NE(pad, nullptr);
    Element* bar = pad->Find("Bar");
    // The share runs from the bar's left end, while local x is 0 at its middle: on a bar 300 wide
    // 0.25 gives -75. A share of 1.05 gives 165, which is 15 past the bar's end but still on the
    // pad of 360.
    const Vec2 at = bar->LocalToRoot().Apply({(share - 0.5f) * bar->RectSize().x, 0});
    h.GetEngine().PointerDown(at);
    h.GetEngine().PointerUp(at);
    h.Frame();
}

TEST(Settings, TheCardsControlsKeepTheirSettingAndTheVolumesAreHeardAtOnce) {
    HeardVolumes heard;
    GameHarness h(GameHarness::Options{.screen = 0});
    h.Frame();
    // The next voice played gets this size as its index, so m is the music, and e below is the
    // click.
    const std::size_t m = heard.voices.size();
    Audiomanager::PlayClipSoundBackground();
    const std::size_t e = heard.voices.size();
    Audiomanager::PlayClickButtonSoundClick();
    ASSERT_EQ(heard.voices.size(), e + 1);
    // Taken before a setting is changed, so these are the volumes at 100, and the later checks are
    // shares of them.
    const float music = heard.voices[m].volume, click = heard.voices[e].volume;
    ASSERT_GT(music, 0);

    h.Click("OnClickOpenSettings");
    h.RunFor(0.5f);
    PressBar(h, "SliderMusic", 0.25f);
    EXPECT_EQ(PlayerSettings::Load().musicVolume, 25);
    EXPECT_FLOAT_EQ(heard.voices[m].volume, music * 0.25f) << "the music playing turned down";
    PressBar(h, "SliderEffects", 0.0f);
    EXPECT_EQ(PlayerSettings::Load().effectsVolume, 0);
    EXPECT_FLOAT_EQ(heard.voices[e].volume, 0);
    PressBar(h, "SliderEffects", 1.05f);  // just past the end of the bar: full
    EXPECT_EQ(PlayerSettings::Load().effectsVolume, 100);
    EXPECT_FLOAT_EQ(heard.voices[e].volume, click);

    // The sound switch still mutes both, whatever their volumes.
    PreferenceStore::SetInt(StringData::SOUND, 1);
    // The switch was written straight to the store, so the audio has to be told to read it again.
    Audiomanager::CheckSourceAudio();
    EXPECT_TRUE(heard.voices[m].muted && heard.voices[e].muted);

    const std::pair<const char*, bool PlayerSettings::*> switches[] = {
        {"OnClickSettingReducedMotion", &PlayerSettings::reducedMotion},
        {"OnClickSettingFastSpeed", &PlayerSettings::fastSpeed},
        {"OnClickSettingHighContrast", &PlayerSettings::highContrast},
        {"OnClickSettingHint", &PlayerSettings::hint},
    };
    // Each switch is clicked twice, to show that it goes both ways and to hand the next one an
    // unchanged state. The settings are loaded afresh each time, so it is the stored value that is
    // compared.
    for (auto [operation, field] : switches) {
        const bool before = PlayerSettings::Load().*field;
        h.Click(operation);
        EXPECT_NE(PlayerSettings::Load().*field, before) << operation;
        if (field == &PlayerSettings::reducedMotion)
            EXPECT_EQ(h.GetEngine().ReducedMotion(), !before) << "in force on the screen showing";
        h.Click(operation);
        EXPECT_EQ(PlayerSettings::Load().*field, before) << operation;
    }
    // Without a mouse: with the ring on a slider, left and right step it, a press steps it up.
    ASSERT_NE(FocusRing::Instance, nullptr);
    Button* effects = h.GetEngine().FindByName("SliderEffects")->GetComponent<Button>();
    ASSERT_NE(effects, nullptr);
    FocusRing::Instance->Focus(*effects);
    // The slider stands at 100 from the last press, and a step is 10: two to the left give 80, and
    // the press below gives 90.
    EXPECT_TRUE(FocusRing::Instance->Move({-1, 0}));
    EXPECT_TRUE(FocusRing::Instance->Move({-1, 0}));
    EXPECT_EQ(PlayerSettings::Load().effectsVolume, 80);
    EXPECT_EQ(FocusRing::Instance->Focused(), effects) << "the ring stays on the slider";
    EXPECT_TRUE(FocusRing::Instance->Activate());
    EXPECT_EQ(PlayerSettings::Load().effectsVolume, 90);
    EXPECT_TRUE(FocusRing::Instance->Move({0, 1}));
    EXPECT_NE(FocusRing::Instance->Focused(), effects) << "up and down still leave it";
    EXPECT_EQ(PlayerSettings::Load().effectsVolume, 90);

    h.Click("OnClickCloseSettings");
    h.RunFor(0.5f);
    EXPECT_FALSE(h.GetEngine().FindByName("PanelSettings")->ActiveSelf());
}

// A finger held on the music slider and dragged, through the script's pointer:
// the knob and the music follow it, off the bar too, until it lifts.
TEST(Settings, TheSliderKnobFollowsADrag) {
    HeardVolumes heard;
    GameHarness h(GameHarness::Options{.screen = 0});
    h.Frame();
    const std::size_t m = heard.voices.size();
    Audiomanager::PlayClipSoundBackground();
    const float full = heard.voices[m].volume;
    h.Click("OnClickOpenSettings");
    h.RunFor(0.5f);
    const Element* knob = h.GetEngine().FindByName("SliderMusic")->Find("Knob");
    struct Step {
        const char* line;
        int volume;  // the bar is 300 wide inside a pad of 360
    };
    // The script's share is of the pad, not the bar. The bar runs from -150 to 150 inside a pad
    // from -180 to 180, so 0.25 lies at -90, which is 60 of 300 along the bar, or 20. A share of 1
    // lies at 180, past the bar's end, and is held at 100.
    const Step steps[] = {
        {"pointer down SliderMusic 0.25", 20},
        {"pointer move SliderMusic 0.75", 80},
        {"pointer move SliderMusic 0.5 3", 50},  // the thumb strays well above the bar
        {"pointer move SliderMusic 1", 100},
        {"pointer move SliderMusic 0.25", 20},
        {"pointer up", 20},
    };
    for (const Step& step : steps) {
        ASSERT_EQ(h.GetEngine().Script().Execute(step.line), "") << step.line;
        h.Frame();
        EXPECT_EQ(PlayerSettings::Load().musicVolume, step.volume) << step.line;
        // The knob sits at the volume's own place on the bar, measured from its middle: 20 gives
        // (0.2 - 0.5) * 300 = -90.
        EXPECT_FLOAT_EQ(knob->AnchoredPosition().x, (step.volume / 100.0f - 0.5f) * 300) << step.line;
        EXPECT_FLOAT_EQ(heard.voices[m].volume, full * step.volume / 100.0f) << step.line;
    }
    // Lifting the finger ended the drag, so a further move is refused rather than taken as a new
    // press.
    EXPECT_EQ(h.GetEngine().Script().Execute("pointer move SliderMusic 0.75"), "no pointer is down");
    EXPECT_EQ(h.GetEngine().Script().Execute("pointer down Nowhere 0.5"),
              "no element has the name 'Nowhere' and no button runs it");
}

// A group of twelve: the left column and two cats beside its foot, so the
// move pops, drops the column beside it and slides the empty column away.
struct MoveTiming {
    int frames = 0;       // from the tap to the last cat coming to rest
    float clockUsed = 0;  // of the time mode's clock meanwhile
};

// Runs the same move on a fresh game at either speed. Mode and speed are stored before the screen
// loads, so they hold from its start.
MoveTiming PlayTheMove(bool fast) {
    GameHarness h(GameHarness::Options{.load = false});
    PreferenceStore::SetInt(StringData::MODE, 1);
    PreferenceStore::SetInt(PlayerSettings::FASTSPEED, fast);
    h.LoadScreen(1);
    h.WaitForBoard();
    h.RunFor(3.0f);
    // Cells are row and column, with row 9 at the foot: two in column 1 and all ten of column 0
    // make the twelve.
    std::vector<std::pair<int, int>> group = {{8, 1}, {9, 1}};
    for (int r = 0; r < 10; ++r) group.push_back({r, 0});
    // The two B cats side by side leave a pair on the board once the Y cats are gone.
    h.SetBoard(Paint(Paint(NoMoveBoard(), group, 'Y'), {{9, 6}, {9, 7}}, 'B'));
    CreatMap& board = h.Board();
    // Holds each cell's last seen position; the positions are taken before the tap, so the first
    // change after it counts.
    std::map<const CatItem*, Vec3> at;
    for (CatItem* cell : board.catItems) at[cell] = cell->GetElement().LocalPosition();
    const float clock = board.TimeGame;
    h.Tap(9, 0);
    MoveTiming t;
    for (int frame = 1; frame <= 300; ++frame) {
        h.Frame();
        for (CatItem* cell : board.catItems) {
            const Vec3 now = cell->GetElement().LocalPosition();
            // Overwritten on each frame in which a cat moves, so what remains is the last such
            // frame: moves on frames 10 to 50 leave 50. Depth is not compared, as it is not a move
            // across the board.
            if (now.x != at[cell].x || now.y != at[cell].y) t.frames = frame;
            at[cell] = now;
        }
        // Read at a fixed frame, not when the move ends, so both speeds are compared over the same
        // real time. The test below expects 4 seconds for these 240 frames, that is 60 frames a
        // second.
        if (frame == 240) t.clockUsed = clock - board.TimeGame;
    }
    // Without a pop there would be no move to time, so the board is checked for leftover Y cats.
    EXPECT_EQ(h.BoardText().find('Y'), std::string::npos) << "the group did not pop:\n" << h.BoardText();
    return t;
}

TEST(Settings, FastPlayShortensAMoveByHalfAgainAndLeavesTheClockAlone) {
    const MoveTiming normal = PlayTheMove(false), fast = PlayTheMove(true);
    // Keeps the division below from running on zero when nothing moved.
    ASSERT_GT(fast.frames, 0);
    // Frames are whole numbers, so the ratio cannot be held exactly: 90 against 60 is 1.5, and 90
    // against 61 is about 1.475, still within 0.05.
    EXPECT_NEAR(static_cast<float>(normal.frames) / static_cast<float>(fast.frames), BoardPace::kFast, 0.05f)
        << normal.frames << " frames against " << fast.frames;
    EXPECT_NEAR(normal.clockUsed, 4.0f, 0.02f);
    // Far tighter than the check above, because both runs count the same frames: a clock sped up
    // by 1.5 would have used 6 seconds instead of 4.
    EXPECT_NEAR(fast.clockUsed, normal.clockUsed, 1e-4f);
}

}  // namespace
}  // namespace wp
