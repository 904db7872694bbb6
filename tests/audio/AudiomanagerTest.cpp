/*
 * Checks the sound manager without an audio device, by playing clips of known length on the game
 * clock and looking at which source holds which clip. The static play calls reach the manager
 * through Audiomanager::Instance; effects go to the first free source in its list, and music has a
 * source of its own. Because time moves only through engine.Frame, a test can tell a sound that
 * went on from one that was restarted by the moment it ends. The sound switch lives in
 * PreferenceStore, so it is cleared before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioAnim.h"
#include "audio/Audiomanager.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "persistence/StringData.h"

namespace wp {
namespace {

constexpr float kFrame = 1.f / 60;

// A clip whose only property that matters headless is its length.
std::unique_ptr<AudioClip> MakeClip(std::string name, float seconds) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = 1000;
    // At 1000 samples a second the length in samples is the length in milliseconds: 0.5 s gives
    // 500 silent samples.
    clip->samples.assign(std::size_t(seconds * 1000), 0);
    return clip;
}

class AudiomanagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With no backend installed the sources still keep time, which is all that these tests
        // read.
        AudioBackend::Install(nullptr);
        PreferenceStore::DeleteAll();
        // A fixed seed makes the random choice of music track the same in each run.
        Random::Seed(1234);
    }
    void TearDown() override { PreferenceStore::DeleteAll(); }

    // A manager with the given number of effect sources; every effect clip is
    // its own one-second clip so a test can tell which one a source plays.
    Audiomanager& Build(int effectSources, int musicTracks = 2, float musicSeconds = 2, bool musicLoop = false) {
        Element& root = engine.ScreenRoot().CreateChild("Audiomanager");
        Audiomanager& m = root.AddComponent<Audiomanager>();
        // Walks the effect fields by member pointer, so each gets a clip object of its own. They
        // share the name "fx"; the tests compare addresses, not names.
        for (Clip Audiomanager::*field : EffectFields()) m.*field = Clip{Own("fx", 1.f), 0.8f, false};
        for (int i = 0; i < musicTracks; ++i)
            m.clipBackGround.push_back(Clip{Own("music" + std::to_string(i), musicSeconds), 0.5f, musicLoop});
        m.audioSourceBackground = &root.CreateChild("Music").AddComponent<AudioSource>();
        for (int i = 0; i < effectSources; ++i)
            m.listAudioSourceCustom.push_back(&root.CreateChild("Effect" + std::to_string(i)).AddComponent<AudioSource>());
        // The components wake only after the clips and sources are in place, since the manager
        // applies the sound switch to its sources as it starts.
        engine.Awaken();
        return m;
    }

    // An effect field left out of this list would keep its default Clip, and a test that plays it
    // would have no clip to recognise.
    static std::vector<Clip Audiomanager::*> EffectFields() {
        return {&Audiomanager::clipButtonClick, &Audiomanager::clipCatFill, &Audiomanager::clipCatDes,
                &Audiomanager::clipEffectBomb,  &Audiomanager::clipRocket,  &Audiomanager::clipEffectCatRainBow,
                &Audiomanager::clipEffectPaw,   &Audiomanager::clipEffectReRange, &Audiomanager::clipUseSkill,
                &Audiomanager::GameWin,         &Audiomanager::GameLose,    &Audiomanager::ClearStart,
                &Audiomanager::clipTalk,        &Audiomanager::Gift,        &Audiomanager::ClipWheel,
                &Audiomanager::Moew,            &Audiomanager::BigCatMoew,  &Audiomanager::Reward};
    }

    // The fixture keeps the clip and hands out a plain pointer. The vector holds unique_ptrs, so
    // that pointer stays good when the vector grows.
    const AudioClip* Own(std::string name, float seconds) {
        clips.push_back(MakeClip(std::move(name), seconds));
        return clips.back().get();
    }

    // Rounds to whole frames: 0.25 s is 15 frames and 0.1 s is 6. The half added keeps float error
    // from dropping a frame.
    void RunFor(float seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) engine.Frame(kFrame);
    }

    Engine engine;
    std::vector<std::unique_ptr<AudioClip>> clips;
};

// With a single source there is one place for a sound to land, so the clip found there is the one
// the call chose.
TEST_F(AudiomanagerTest, EachNamedOperationPlaysItsOwnClip) {
    Audiomanager& m = Build(1);
    struct Case {
        void (*play)();
        Clip Audiomanager::*field;
    };
    const Case cases[] = {
        {Audiomanager::PlayClickButtonSoundClick, &Audiomanager::clipButtonClick},
        {Audiomanager::PlayCatItemDes, &Audiomanager::clipCatDes},
        {Audiomanager::PlayCatItemFill, &Audiomanager::clipCatFill},
        {Audiomanager::PlayEffectBomb, &Audiomanager::clipEffectBomb},
        {Audiomanager::PlayEffectPaw, &Audiomanager::clipEffectPaw},
        {Audiomanager::PlayEffectRerange, &Audiomanager::clipEffectReRange},
        {Audiomanager::PlayEffectCatRainBow, &Audiomanager::clipEffectCatRainBow},
        {Audiomanager::PlayEffectCatRocket, &Audiomanager::clipRocket},
        {Audiomanager::PlayEffectUseSkill, &Audiomanager::clipUseSkill},
        {Audiomanager::PlaySoundGameWin, &Audiomanager::GameWin},
        {Audiomanager::PlaySoundGameLose, &Audiomanager::GameLose},
        {Audiomanager::PlaySoundClearStart, &Audiomanager::ClearStart},
        {Audiomanager::PlaySoundTalk, &Audiomanager::clipTalk},
        {Audiomanager::PlayClipBigCatMoew, &Audiomanager::BigCatMoew},
        {Audiomanager::PlayClipMoew, &Audiomanager::Moew},
        {Audiomanager::PlayClipRewardItem, &Audiomanager::Reward},
        {Audiomanager::PlayClipGift, &Audiomanager::Gift},
        {Audiomanager::PlayClickStartWheel, &Audiomanager::ClipWheel},
    };
    // The volume is changed to 0.3 after the manager was built with 0.8, so the check also shows
    // that it is read when the effect is played.
    AudioSource& source = *m.listAudioSourceCustom[0];
    for (const Case& c : cases) {
        (m.*c.field).Volume = 0.3f;
        c.play();
        EXPECT_EQ(source.clip, (m.*c.field).clip);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_FLOAT_EQ(source.volume, 0.3f);
        EXPECT_FALSE(source.loop);
        // Frees the source, or the next effect in the table would find it busy and be dropped.
        source.Stop();
    }
    EXPECT_FALSE(m.audioSourceBackground->IsPlaying()) << "effects never use the music source";
}

TEST_F(AudiomanagerTest, TwoBusySourcesDropAThirdAndFreeSourcesAreTakenInOrder) {
    Audiomanager& m = Build(2);
    m.clipCatDes.clip = Own("pop", 0.5f);
    m.clipEffectBomb.clip = Own("bomb", 1.5f);
    AudioSource& first = *m.listAudioSourceCustom[0];
    AudioSource& second = *m.listAudioSourceCustom[1];

    Audiomanager::PlayCatItemDes();
    Audiomanager::PlayEffectBomb();
    ASSERT_EQ(first.clip, m.clipCatDes.clip);
    ASSERT_EQ(second.clip, m.clipEffectBomb.clip);

    RunFor(0.2f);
    Audiomanager::PlaySoundGameWin();  // both busy: dropped, nobody cut off
    EXPECT_EQ(first.clip, m.clipCatDes.clip);
    EXPECT_EQ(second.clip, m.clipEffectBomb.clip);
    RunFor(0.25f);
    EXPECT_TRUE(first.IsPlaying()) << "the first effect was restarted or cut";
    // Now at 0.55 s. A pop restarted by the dropped request at 0.2 s would still be playing until
    // 0.7 s, so silence here rules that out.
    RunFor(0.1f);
    EXPECT_FALSE(first.IsPlaying()) << "the pop runs its own length";
    EXPECT_TRUE(second.IsPlaying());

    // The first source is free again, the second still busy.
    Audiomanager::PlaySoundGameWin();
    // The earliest free source in the list is taken, and the bomb on the second one is left alone.
    EXPECT_EQ(first.clip, m.GameWin.clip);
    EXPECT_EQ(second.clip, m.clipEffectBomb.clip);

    // A burst of pops never takes more sources than there are.
    RunFor(2);
    // Two of the ten calls find a source and the other eight are dropped without an error.
    for (int i = 0; i < 10; ++i) Audiomanager::PlayCatItemDes();
    EXPECT_EQ(first.clip, m.clipCatDes.clip);
    EXPECT_EQ(second.clip, m.clipCatDes.clip);
    EXPECT_TRUE(first.IsPlaying() && second.IsPlaying());
}

// Mutes from 0.5 s to 1 s. The track must still end at 2 s, which shows that muting changes what
// is heard and not how far the music has got.
TEST_F(AudiomanagerTest, MuteKeepsMusicPlayingAtItsPosition) {
    Audiomanager& m = Build(2, 1, 2.f, false);  // one two-second track, no repeat
    AudioSource& music = *m.audioSourceBackground;
    Audiomanager::PlayClipSoundBackground();
    RunFor(0.5f);

    PreferenceStore::SetInt(StringData::SOUND, 1);
    // Called after the preference changes, because it is this call that brings the switch to the
    // music and effect sources.
    Audiomanager::CheckSourceAudio();
    EXPECT_TRUE(music.Mute());
    EXPECT_TRUE(music.IsPlaying()) << "muting must not stop the music";
    for (AudioSource* s : m.listAudioSourceCustom) EXPECT_TRUE(s->Mute());

    // An effect started while muted plays, silently.
    Audiomanager::PlayCatItemDes();
    EXPECT_TRUE(m.listAudioSourceCustom[0]->IsPlaying());
    EXPECT_TRUE(m.listAudioSourceCustom[0]->Mute());

    RunFor(0.5f);
    PreferenceStore::SetInt(StringData::SOUND, 0);
    Audiomanager::CheckSourceAudio();
    EXPECT_FALSE(music.Mute());
    for (AudioSource* s : m.listAudioSourceCustom) EXPECT_FALSE(s->Mute());

    // Had muting restarted the track, it would run to 3 s; it ends at 2 s.
    RunFor(0.9f);
    EXPECT_TRUE(music.IsPlaying());
    RunFor(0.2f);
    EXPECT_FALSE(music.IsPlaying());
}

// Out of the player's sight the music holds its place and effects stay silent.
TEST_F(AudiomanagerTest, MusicHoldsItsPlaceWhileTheGameIsOutOfSight) {
    // The track plays 0.5 s, is held for five seconds, then plays 1.4 s and stands at 1.9 s. If
    // the time out of focus counted, it would be long over.
    Audiomanager& m = Build(2, 1, 2.f, false);
    AudioSource& music = *m.audioSourceBackground;
    Audiomanager::PlayClipSoundBackground();
    RunFor(0.5f);
    engine.SetInFocus(false);
    Audiomanager::PlayCatItemDes();
    // An effect asked for out of focus is dropped and not kept for later, so the player does not
    // come back to a burst of old sounds.
    for (AudioSource* s : m.listAudioSourceCustom) EXPECT_FALSE(s->IsPlaying());
    RunFor(5.0f);
    engine.SetInFocus(true);
    RunFor(1.4f);
    EXPECT_TRUE(music.IsPlaying()) << "the track went on from where it stood";
    RunFor(0.2f);
    EXPECT_FALSE(music.IsPlaying());
    Audiomanager::PlayCatItemDes();
    EXPECT_TRUE(m.listAudioSourceCustom[0]->IsPlaying());
}

// The switch is a number: 0 means sound on, and all else, negative values included, means muted.
TEST_F(AudiomanagerTest, AnyNonZeroSwitchMutesEverySource) {
    Audiomanager& m = Build(3);
    Audiomanager::PlayClipSoundBackground();
    struct Case {
        int value;
        bool muted;
    };
    // Zero comes after both 1 and -1, so unmuting is checked twice and not just the first muting.
    for (Case c : {Case{1, true}, Case{0, false}, Case{7, true}, Case{-1, true}, Case{0, false}}) {
        PreferenceStore::SetInt(StringData::SOUND, c.value);
        Audiomanager::CheckSourceAudio();
        EXPECT_EQ(m.audioSourceBackground->Mute(), c.muted) << "SOUND=" << c.value;
        for (AudioSource* s : m.listAudioSourceCustom) EXPECT_EQ(s->Mute(), c.muted) << "SOUND=" << c.value;
        // Holds for muted and unmuted values alike, so the switch must not stop the track.
        EXPECT_TRUE(m.audioSourceBackground->IsPlaying());
    }
}

// A random draw from a list of one must stay within it, and the clip's own loop flag and volume
// must reach the source on each request.
TEST_F(AudiomanagerTest, OneTrackAlwaysPlaysThatTrack) {
    Audiomanager& m = Build(1, 1, 2.f, true);
    for (int i = 0; i < 20; ++i) {
        Audiomanager::PlayClipSoundBackground();
        EXPECT_EQ(m.audioSourceBackground->clip, m.clipBackGround[0].clip);
        EXPECT_TRUE(m.audioSourceBackground->loop);
        EXPECT_FLOAT_EQ(m.audioSourceBackground->volume, 0.5f);
    }
    // Two and a half times the track's length, so it has passed its end twice.
    RunFor(5);
    EXPECT_TRUE(m.audioSourceBackground->IsPlaying()) << "a repeating track plays on";
}

// The second request comes at 1.5 s and starts the track anew, so it ends at 3.5 s. The checks
// stand at 3.4 s and 3.6 s.
TEST_F(AudiomanagerTest, RepeatedMusicRequestRestartsWithAFreshChoice) {
    Audiomanager& m = Build(1, 2, 2.f, false);
    AudioSource& music = *m.audioSourceBackground;
    Audiomanager::PlayClipSoundBackground();
    RunFor(1.5f);
    Audiomanager::PlayClipSoundBackground();
    // Restarted at 1.5 s: still playing past the first start's end at 2 s.
    RunFor(1.9f);
    EXPECT_TRUE(music.IsPlaying());
    RunFor(0.2f);
    EXPECT_FALSE(music.IsPlaying());

    std::set<const AudioClip*> chosen;
    // If both tracks are equally likely, forty draws miss one of them about once in 2 to the 39th,
    // and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 40; ++i) {
        Audiomanager::PlayClipSoundBackground();
        chosen.insert(music.clip);
    }
    EXPECT_EQ(chosen.size(), 2u) << "each request draws the track again";
}

// Follows Instance through its whole life: the first manager keeps it, a second one gives way,
// destroying the first clears it, and a later one can take it.
TEST_F(AudiomanagerTest, SecondManagerRemovesItselfAndANewOneHonoursTheSwitch) {
    Audiomanager& first = Build(1);
    Audiomanager& second = Build(1);
    EXPECT_EQ(Audiomanager::Instance, &first);
    // The address is kept for comparison alone. After the next frame the element is gone, and
    // neither it nor the reference to the second manager may be used.
    Element* secondElement = &second.GetElement();
    // One frame lets the second manager's removal take effect.
    RunFor(kFrame);
    EXPECT_EQ(engine.ScreenRoot().FindDeep("Audiomanager"), &first.GetElement());
    for (auto& child : engine.ScreenRoot().Children()) EXPECT_NE(child.get(), secondElement);

    engine.DestroyNow(first.GetElement());
    EXPECT_EQ(Audiomanager::Instance, nullptr);
    Audiomanager::PlayCatItemDes();  // no manager: nothing happens, nothing breaks
    Audiomanager::PlayClipSoundBackground();
    Audiomanager::CheckSourceAudio();

    // Set before the manager is built and without a call to CheckSourceAudio afterwards, so the
    // muting must come from the manager's own start.
    PreferenceStore::SetInt(StringData::SOUND, 1);
    Audiomanager& third = Build(2);
    EXPECT_EQ(Audiomanager::Instance, &third);
    Audiomanager::PlayClipSoundBackground();
    EXPECT_TRUE(third.audioSourceBackground->Mute()) << "a fresh manager starts muted when the switch is off";
    for (AudioSource* s : third.listAudioSourceCustom) EXPECT_TRUE(s->Mute());
}

TEST_F(AudiomanagerTest, AudioAnimPlaysTheRocketAndShakesItsTile) {
    Audiomanager& m = Build(1);
    Element& tile = engine.ScreenRoot().CreateChild("Tile");
    tile.localScale = {1, 1, 1};
    Element& host = engine.ScreenRoot().CreateChild("Rocket");
    // The tile is set before the component wakes, because waking it is what starts the sound and
    // the shake.
    host.AddComponent<AudioAnim>().Tile = &tile;
    engine.Awaken();
    EXPECT_EQ(m.listAudioSourceCustom[0]->clip, m.clipRocket.clip);

    RunFor(0.3f);
    EXPECT_NE(tile.localScale.x, 1.f) << "the tile shakes";
    // At 2.3 s the shake is over, and the scale must be back at exactly what it was, or repeated
    // rockets would leave the tile distorted.
    RunFor(2);
    EXPECT_FLOAT_EQ(tile.localScale.x, 1.f);
    EXPECT_FLOAT_EQ(tile.localScale.y, 1.f);
}

}  // namespace
}  // namespace wp
