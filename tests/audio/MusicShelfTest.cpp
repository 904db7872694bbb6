/*
 * Checks how music tracks are made when chosen and given back when another is chosen, both at once
 * and on a background worker. A request through Audiomanager picks a track at random and asks the
 * MusicShelf for it; later frames notice when it is ready and start it. Gates hold a worker inside
 * a track's maker, so a test decides when the track is finished, and sample ramps show which track
 * is there and from where it plays. The worker runs on real time while the engine runs on its own,
 * so tests wait by stepping frames with a limit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "audio/Audiomanager.h"
#include "audio/MusicShelf.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/audio/DiskAudio.h"

namespace wp {
namespace {

constexpr float kFrame = 1.f / 60;

// A track whose every sample tells where it is: base, base + 1, ...
AudioClip Ramp(short base, int length = 4410) {
    AudioClip clip;
    clip.name = "ramp" + std::to_string(base);
    // Ramp(100) covers 100 to 3099 and Ramp(5000) covers 5000 to 7999, so one sample tells the
    // tracks apart. Sample 3000 is the base again. A base above zero also matters, because the
    // disk reader skips leading zeros as silence.
    for (int i = 0; i < length; ++i) clip.samples.push_back(short(base + i % 3000));
    return clip;
}

// Holds a track's making back until the test lets it finish.
struct Gate {
    std::promise<void> open;
    // Made from the promise above, so the two must stay in this order. Being shared, it can be
    // waited on by more than one maker.
    std::shared_future<void> opened = open.get_future().share();
    bool isOpen = false;
    // May be called twice, by a test and then by the destructor. Setting a promise a second time
    // would throw, which the flag prevents.
    void Open() {
        if (!isOpen) open.set_value();
        isOpen = true;
    }
    // A worker still waiting when a test stops early is let go here.
    ~Gate() { Open(); }
    MusicShelf::Maker Holding(short base) {
        // The maker keeps its own copy of the future, so it does not refer back to the gate while
        // it waits.
        return [f = opened, base] {
            f.wait();
            return Ramp(base);
        };
    }
};

class MusicShelfTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioBackend::Install(nullptr);
        PreferenceStore::DeleteAll();
    }
    void TearDown() override {
        PreferenceStore::DeleteAll();
        // The environment belongs to the whole process, so a driver chosen by one test would
        // otherwise be used by the next.
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    Audiomanager& Build(MusicShelf& shelf) {
        Element& root = engine.ScreenRoot().CreateChild("Audiomanager");
        Audiomanager& m = root.AddComponent<Audiomanager>();
        // The clips point at the shelf's own tracks, so the shelf must outlive their use. A track
        // keeps its address while its samples are made and released.
        for (std::size_t i = 0; i < shelf.Count(); ++i)
            m.clipBackGround.push_back(Clip{&shelf.Track(i), 1.f, true});
        m.musicShelf = &shelf;
        m.audioSourceBackground = &root.CreateChild("Music").AddComponent<AudioSource>();
        m.listAudioSourceCustom.push_back(&root.CreateChild("Effect").AddComponent<AudioSource>());
        engine.Awaken();
        return m;
    }

    // Frames on the game clock while the worker runs on the wall clock.
    template <typename P>
    bool FramesUntil(P done) {
        // At least a millisecond passes per round, so the worker gets two seconds or more before
        // the wait gives up.
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            engine.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, since the last frame may have been the one that brought the answer.
        return done();
    }

    // A seed whose first two track choices differ, and those choices.
    static std::pair<int, int> SeedForTwoDifferentChoices() {
        for (std::uint64_t seed = 1;; ++seed) {
            Random::Seed(seed);
            const int a = Random::Range(0, 2), b = Random::Range(0, 2);
            if (a == b) continue;
            // Seeds again after looking, so the next two draws repeat a and b. Call this right
            // before the two music requests; a draw in between would shift the choices.
            Random::Seed(seed);
            return {a, b};
        }
    }

    static bool Released(const AudioClip& track) {
        // Capacity is checked too, because clearing a vector keeps its memory and the point of
        // releasing a track is to give that back.
        return track.samples.empty() && track.samples.capacity() == 0;
    }

    // A shelf whose tracks wait at the gates. The gates open before the shelf
    // goes, which waits for its workers, even when a test stops half-way.
    MusicShelf& GatedShelf(int tracks) {
        std::vector<MusicShelf::Maker> makers;
        // There are two gates, so tracks must be at most 2. The bases come out as 100 and 5000, as
        // in the tests without gates.
        for (int i = 0; i < tracks; ++i) makers.push_back(gates[i].Holding(short(100 + 4900 * i)));
        gated = std::make_unique<MusicShelf>(std::move(makers));
        gated->MakeInBackground(true);
        return *gated;
    }

    // Members are destroyed in reverse order: the engine first, then the gates, which open, and
    // the shelf last. With the shelf below the gates it would wait for a worker that nothing lets
    // go.
    std::unique_ptr<MusicShelf> gated;
    Gate gates[2];
    Engine engine;
};

TEST_F(MusicShelfTest, SwitchingTracksGivesTheOldOneBackAndTheDeviceForgetsIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio);
    // Background making is not turned on here, so a chosen track is there to play after a single
    // frame.
    MusicShelf shelf({[] { return Ramp(100); }, [] { return Ramp(5000); }});
    Audiomanager& m = Build(shelf);
    AudioSource& music = *m.audioSourceBackground;
    Random::Seed(7);
    int switches = 0;
    const AudioClip* last = nullptr;
    for (int i = 0; i < 20; ++i) {
        Audiomanager::PlayClipSoundBackground();
        engine.Frame(kFrame);
        ASSERT_TRUE(music.IsPlaying());
        const AudioClip& playing = *music.clip;
        const AudioClip& other = &playing == &shelf.Track(0) ? shelf.Track(1) : shelf.Track(0);
        // A track that was given back and chosen again must be made anew with the same samples.
        EXPECT_EQ(playing.samples, Ramp(&playing == &shelf.Track(0) ? 100 : 5000).samples);
        EXPECT_TRUE(audio->Keeps(playing));
        EXPECT_TRUE(Released(other)) << "call " << i;
        EXPECT_FALSE(audio->Keeps(other)) << "call " << i;
        switches += last && last != &playing;
        last = &playing;
    }
    // Twenty draws that stayed on one track would leave the release checks with nothing to show,
    // so several real changes are required.
    EXPECT_GT(switches, 2);
    // The shelf is a local and goes before the fixture's engine, so the source must let go of its
    // clip first.
    music.Stop();
}

// The disk driver writes what reaches the device: the track made late starts
// at its first sample, with nothing of it before.
TEST_F(MusicShelfTest, ATrackChosenBeforeItIsMadeStartsAtItsFirstSampleOnceMade) {
    // The process number keeps test runs going on at the same time out of each other's file.
    const auto file =
        std::filesystem::temp_directory_path() / ("wp_musicshelf_" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    const AudioClip expected = Ramp(100);
    {
        // The device closes at the end of this block, so the file is finished before it is read.
        auto audio = SdlAudio::Open();
        ASSERT_TRUE(audio) << "disk driver unavailable";
        MusicShelf& shelf = GatedShelf(1);
        Audiomanager& m = Build(shelf);
        AudioSource& music = *m.audioSourceBackground;
        Audiomanager::PlayClipSoundBackground();
        for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
        EXPECT_FALSE(music.IsPlaying()) << "nothing plays while the track is made";
        EXPECT_TRUE(shelf.Making(0));
        EXPECT_LE(engine.NextWake(), engine.Time()) << "the loop keeps polling rather than sleeping";
        gates[0].Open();
        ASSERT_TRUE(FramesUntil([&] { return music.IsPlaying(); }));
        EXPECT_EQ(music.clip, &shelf.Track(0));
        // Real time, not frames: the device needs it to write more than the track's 4410 samples,
        // which the size check below relies on.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        music.Stop();
    }
    const std::vector<short> mix = DiskAudioFromFirstSound(file);
    ASSERT_GT(mix.size(), expected.samples.size());
    for (std::size_t i = 0; i < expected.samples.size(); ++i)
        ASSERT_EQ(mix[i], expected.samples[i]) << "sample " << i;
}

// The second request is made while the first track is held at its gate. Letting the stale one
// finish first is the hard case, as it is ready when the wanted one is not.
TEST_F(MusicShelfTest, AChoiceMadeAgainWhileATrackIsMadeNeverPlaysTheStaleOne) {
    MusicShelf& shelf = GatedShelf(2);
    Audiomanager& m = Build(shelf);
    AudioSource& music = *m.audioSourceBackground;
    const auto [stale, fresh] = SeedForTwoDifferentChoices();
    Audiomanager::PlayClipSoundBackground();
    engine.Frame(kFrame);
    Audiomanager::PlayClipSoundBackground();

    gates[stale].Open();
    ASSERT_TRUE(FramesUntil([&] { return !shelf.Making(stale); }));
    // A few more frames give a wrongly kept request the chance to start the stale track before the
    // check.
    for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(music.IsPlaying()) << "the stale track never plays";
    EXPECT_TRUE(Released(shelf.Track(stale))) << "nor stays resident";

    gates[fresh].Open();
    ASSERT_TRUE(FramesUntil([&] { return music.IsPlaying(); }));
    EXPECT_EQ(music.clip, &shelf.Track(fresh));
    EXPECT_TRUE(Released(shelf.Track(stale)));
}

// A track is not started while the machine makes a screen's rasters, only
// once they are made; a choice made again meanwhile is the one started.
TEST_F(MusicShelfTest, ATrackWaitsForTheScreensRastersBeforeItIsMade) {
    bool busy = true;
    int made = 0;
    // Each maker counts its calls, so the test can tell a track that was asked for from one whose
    // making really began.
    MusicShelf shelf({[&made] { return ++made, Ramp(100); }, [&made] { return ++made, Ramp(5000); }});
    shelf.MakeInBackground(true);
    shelf.MakeWhen([&busy] { return !busy; });
    Audiomanager& m = Build(shelf);
    AudioSource& music = *m.audioSourceBackground;
    const auto [stale, fresh] = SeedForTwoDifferentChoices();
    Audiomanager::PlayClipSoundBackground();
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    // Making is true from the moment of the request, even though the maker has not been called
    // yet.
    EXPECT_TRUE(shelf.Making(stale)) << "it waits its turn";
    EXPECT_LE(engine.NextWake(), engine.Time()) << "polled while it waits";
    Audiomanager::PlayClipSoundBackground();
    // Choosing again drops the waiting request at once, without a frame in between.
    EXPECT_FALSE(shelf.Making(stale));
    EXPECT_EQ(made, 0) << "nothing is made while the rasters are";
    busy = false;
    ASSERT_TRUE(FramesUntil([&] { return music.IsPlaying(); }));
    EXPECT_EQ(music.clip, &shelf.Track(fresh));
    EXPECT_EQ(made, 1) << "the stale choice was never made";
    music.Stop();
}

TEST_F(MusicShelfTest, ATrackThatCannotBeMadeLeavesTheScreenQuietWithALogLine) {
    CaptureSink log;
    MusicShelf shelf({[]() -> AudioClip { throw std::runtime_error("out of notes"); }});
    shelf.MakeInBackground(true);
    Audiomanager& m = Build(shelf);
    Audiomanager::PlayClipSoundBackground();
    // A maker that throws must still end the making, or this wait would run to its limit.
    ASSERT_TRUE(FramesUntil([&] { return !shelf.Making(0); }));
    engine.Frame(kFrame);
    EXPECT_FALSE(m.audioSourceBackground->IsPlaying());
    // The exception's own text ends up in the line, and it is logged once, not again on later
    // frames.
    EXPECT_EQ(log.Count("Cannot make music track 0: out of notes"), 1);
    EXPECT_GT(engine.NextWake(), engine.Time()) << "no longer polled";
}

}  // namespace
}  // namespace wp
