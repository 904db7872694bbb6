/*
 * Exercises the SDL audio backend with generated clips: voice numbers, volume and muting, pausing,
 * a full set of channels and a missing device. The fixture selects SDL's dummy driver through the
 * environment, so a test that wants another driver must set the variable before it calls
 * SdlAudio::Open. The last two tests use the disk driver instead, and read the mix back only after
 * the backend has gone out of scope.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/audio/DiskAudio.h"

namespace wp {
namespace {

// A steady tone, loud enough to show up in whatever the device wrote.
AudioClip Tone(float seconds, int rate = 22050) {
    // A square wave that changes sign every 20 samples: 0 to 19 are -12000, 20 to 39 are 12000. At
    // 22050 Hz that is a tone of about 551 Hz, and 0.1 s makes 2205 samples.
    AudioClip clip;
    clip.name = "tone";
    clip.sampleRate = rate;
    clip.samples.resize(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = (i / 20) % 2 ? 12000 : -12000;
    return clip;
}

// Polls every 5 ms and returns false on a timeout. The last check after the deadline catches a
// condition that came true during the final sleep.
template <typename P>
bool WaitFor(P done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

class SdlAudioTest : public ::testing::Test {
  protected:
    // The 1 overwrites a driver already set in the environment. TearDown also runs after a failed
    // ASSERT, so a test that picks another driver need not undo it.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudioTest, PlaysToTheEndAndMuteKeepsTheChannelPlaying) {
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio) << "the dummy driver always opens";
    EXPECT_EQ(AudioBackend::Current(), audio.get());

    const AudioClip shortClip = Tone(0.1f), longClip = Tone(3.f);
    const int blip = audio->Play(shortClip, 1.f, false, false);
    ASSERT_GE(blip, 0);
    EXPECT_TRUE(audio->IsPlaying(blip));
    EXPECT_TRUE(WaitFor([&] { return !audio->IsPlaying(blip); }, 2.0)) << "a one-shot sound ends by itself";

    const int music = audio->Play(longClip, 0.5f, true, false);
    ASSERT_GE(music, 0);
    EXPECT_EQ(audio->Volume(music), SdlAudio::kMaxVolume / 2);
    audio->SetVolume(music, 0.5f, true);
    EXPECT_EQ(audio->Volume(music), 0);
    EXPECT_TRUE(audio->IsPlaying(music)) << "muting leaves the channel playing";
    audio->SetVolume(music, 0.5f, false);
    EXPECT_EQ(audio->Volume(music), SdlAudio::kMaxVolume / 2);

    // Muted from the start: the channel is silent before its first sample.
    const int quiet = audio->Play(shortClip, 1.f, false, true);
    EXPECT_EQ(audio->Volume(quiet), 0);

    audio->Stop(music);
    EXPECT_FALSE(audio->IsPlaying(music));
}

// A voice number modulo kChannels is its channel, yet the whole number differs for each sound
// played there. That is how a stale number can be told from the one now playing.
TEST_F(SdlAudioTest, AnOldVoiceNeverReachesALaterSoundOnTheSameChannel) {
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio);
    const AudioClip clip = Tone(2.f);
    const int first = audio->Play(clip, 1.f, false, false);
    audio->Stop(first);
    const int second = audio->Play(clip, 1.f, false, false);
    ASSERT_GE(second, 0);
    EXPECT_EQ(first % SdlAudio::kChannels, second % SdlAudio::kChannels) << "the freed channel is reused";
    EXPECT_NE(first, second);
    EXPECT_FALSE(audio->IsPlaying(first));
    // Both calls use the stale number and must do nothing: the second sound keeps playing at full
    // volume.
    audio->Stop(first);
    audio->SetVolume(first, 0, true);
    EXPECT_TRUE(audio->IsPlaying(second));
    EXPECT_EQ(audio->Volume(second), SdlAudio::kMaxVolume);
    // A stale voice reports -1, which keeps it apart from a muted one, whose volume is 0.
    EXPECT_EQ(audio->Volume(first), -1);

    // A paused, then stopped, channel is free for the next sound.
    audio->Pause(second, true);
    EXPECT_TRUE(audio->IsPlaying(second)) << "paused keeps its place";
    audio->Stop(second);
    const int third = audio->Play(clip, 1.f, false, false);
    EXPECT_EQ(third % SdlAudio::kChannels, second % SdlAudio::kChannels);
    EXPECT_TRUE(audio->IsPlaying(third));
}

TEST_F(SdlAudioTest, EveryChannelBusyRefusesTheNextSound) {
    auto audio = SdlAudio::Open();
    ASSERT_TRUE(audio);
    // Five seconds is long enough that no channel frees itself while the loop is still filling the
    // others.
    const AudioClip clip = Tone(5.f);
    for (int i = 0; i < SdlAudio::kChannels; ++i) ASSERT_GE(audio->Play(clip, 1.f, false, false), 0);
    EXPECT_EQ(audio->Play(clip, 1.f, false, false), -1);
}

TEST_F(SdlAudioTest, NoDeviceFallsBackToTheHeadlessBackendWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The sink has to exist before Open, or the line logged there would be missed.
    CaptureSink log;
    auto audio = SdlAudio::Open();
    EXPECT_FALSE(audio);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("No sound device"), std::string::npos) << log.lines[0].text;
    AudioBackend* fallback = AudioBackend::Current();
    ASSERT_NE(fallback, nullptr);
    const AudioClip clip = Tone(1.f);
    EXPECT_GE(fallback->Play(clip, 1.f, false, false), 0) << "sounds still play, silently";
}

// The disk driver writes the mix to a file: a muted sound must leave it silent.
TEST_F(SdlAudioTest, MutedSoundIsSilentInTheMix) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto file =
        std::filesystem::temp_directory_path() / ("wp_sdlaudio_mix_" + std::to_string(getpid()) + ".raw");
    // Plays one tone through the disk driver and returns the sum of the absolute sample values, or
    // -1 when the device can't be opened.
    auto loudness = [&](bool muted, int rate) {
        std::filesystem::remove(file);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        long long sum = 0;
        {
            // The backend lives only in this block, so it is destroyed before the file is read.
            auto audio = SdlAudio::Open();
            if (!audio) return -1LL;
            const AudioClip clip = Tone(0.3f, rate);
            const int voice = audio->Play(clip, 1.f, false, muted);
            WaitFor([&] { return !audio->IsPlaying(voice); }, 3.0);
        }
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses keep this line from being parsed as a function declaration.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // Joins two bytes, low one first: E0 2E gives 0x2EE0, which is 12000. The unsigned
            // casts stop a byte of 0x80 or more from spreading its sign into the high half.
            const short s = short((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8));
            sum += s < 0 ? -s : s;
        }
        return sum;
    };
    // 44100 Hz is the device's own format (the clip plays from its samples); 22050 is converted.
    for (int rate : {44100, 22050}) {
        const long long loud = loudness(false, rate), muted = loudness(true, rate);
        ASSERT_GE(loud, 0) << "disk driver unavailable";
        EXPECT_GT(loud, 0) << rate;
        EXPECT_EQ(muted, 0) << rate;
    }
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(file);
}

// What the device is given: a loop at full volume, its samples as they are,
// coming round again seamlessly across buffers.
TEST_F(SdlAudioTest, ALoopPlaysItsSamplesRoundAndRound) {
    const auto file =
        std::filesystem::temp_directory_path() / ("wp_sdlaudio_loop_" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    AudioClip loop;
    loop.name = "ramp";
    // The values run from 100 to 1096, all different and none zero, so a skipped, repeated or
    // silent sample shows up in the comparison.
    for (int i = 0; i < 997; ++i) loop.samples.push_back(short(100 + i));  // not a whole number of buffers
    {
        auto audio = SdlAudio::Open();
        ASSERT_TRUE(audio) << "disk driver unavailable";
        audio->Play(loop, 1.f, true, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    const std::vector<short> mix = DiskAudioFromFirstSound(file);
    // Checked first because the loop below indexes the mix without bounds. Four rounds are 3988
    // samples and cross the seam three times; sample 997 must be 100 again.
    ASSERT_GT(mix.size(), 4 * loop.samples.size());
    for (std::size_t i = 0; i < 4 * loop.samples.size(); ++i)
        ASSERT_EQ(mix[i], loop.samples[i % loop.samples.size()]) << "sample " << i;
}

}  // namespace
}  // namespace wp
