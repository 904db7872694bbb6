/*
 * Checks the synthesised sound clips as data, without playing them: peak level, silent edges,
 * smooth loop joins, repeatable samples and the right clip in the right member. The bank is made
 * once for the suite and shared through a static pointer, so tests only read it and pass no state
 * to one another. Tests of repeatability make a second bank of their own and compare it with the
 * shared one clip by clip, in the order All() gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/sounds/SoundBank.h"

namespace wp {
namespace {

class SoundBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank = new SoundBank(SoundBank::Synthesise()); }
    static void TearDownTestSuite() {
        delete bank;
        bank = nullptr;
    }
    // Widened to int before abs, so a sample of -32768 counts as 32768, which a short cannot hold.
    static int Peak(const AudioClip& c) {
        int peak = 0;
        for (short s : c.samples) peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
    // Goes by address, so the clip must be one of the shared bank's own; a copy would be taken for
    // an effect.
    static bool IsMusic(const AudioClip* c) {
        return std::any_of(bank->music.begin(), bank->music.end(), [&](const AudioClip& m) { return &m == c; });
    }
    static inline SoundBank* bank = nullptr;
};

TEST_F(SoundBankTest, EveryClipIsAudibleBelowFullScaleAndStartsAndEndsInSilence) {
    // 0.7080 of full scale is 23199; the two peak checks below put every clip above 20879 and at
    // or below that.
    const int minus3dB = int(32767 * 0.7080);
    for (const AudioClip* c : bank->All()) {
        SCOPED_TRACE(c->name);
        ASSERT_FALSE(c->samples.empty());
        EXPECT_EQ(c->sampleRate, 44100);
        EXPECT_LE(Peak(*c), minus3dB);
        EXPECT_GT(Peak(*c), minus3dB * 9 / 10) << "every clip is made to the same peak; volumes set the balance";
        if (IsMusic(c)) continue;
        EXPECT_LT(c->Length(), 3.5f) << "an effect stays short";
        // The first and last few milliseconds fade, so the edges cannot click.
        EXPECT_EQ(c->samples.front(), 0);
        EXPECT_EQ(c->samples.back(), 0);
        const std::size_t edge = 30;
        for (std::size_t i = 0; i < edge && i < c->samples.size(); ++i) {
            // The limit opens by 400 a sample from either end: 2000 at the edge, 13600 at the
            // thirtieth sample.
            EXPECT_LT(std::abs(int(c->samples[i])), 2000 + int(i) * 400);
            EXPECT_LT(std::abs(int(c->samples[c->samples.size() - 1 - i])), 2000 + int(i) * 400);
        }
    }
}

TEST_F(SoundBankTest, MusicLoopsAreLongAndJoinWithoutAJump) {
    ASSERT_GE(bank->music.size(), 2u);
    for (const AudioClip& m : bank->music) {
        SCOPED_TRACE(m.name);
        EXPECT_GE(m.Length(), 20.f);
        // The step from the last sample back to the first is an ordinary one.
        std::vector<int> steps;
        for (std::size_t i = 1; i < m.samples.size(); ++i) steps.push_back(std::abs(m.samples[i] - m.samples[i - 1]));
        // Puts the 99th percentile step in its place without a full sort, so the seam is measured
        // against the loop's own larger steps, not one rare extreme.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(m.samples.front() - m.samples.back()), p99);
    }
}

TEST_F(SoundBankTest, ClipsAreDistinctAndTheSameOnEveryStart) {
    std::set<std::string> names;
    std::set<std::vector<short>> bodies;
    for (const AudioClip* c : bank->All()) {
        names.insert(c->name);
        bodies.insert(c->samples);
    }
    // Sets drop duplicates, so equal sizes mean no two clips share a name or samples.
    EXPECT_EQ(names.size(), bank->All().size());
    EXPECT_EQ(bodies.size(), bank->All().size());
    EXPECT_GE(bank->All().size(), 20u);

    const SoundBank again = SoundBank::Synthesise();
    for (std::size_t i = 0; i < again.All().size(); ++i)
        EXPECT_EQ(again.All()[i]->samples, bank->All()[i]->samples) << again.All()[i]->name;
}

// The loops are made with as little memory beside them as may be, which
// must not change a single sample of what players know.
TEST_F(SoundBankTest, MusicLoopsKeepTheirExactSamples) {
    const std::tuple<const char*, std::size_t, std::uint64_t> known[] = {
        {"music_sunny_paws", 1411200, 0xa9ae5a462622a14full},
        {"music_nap_in_the_sun", 1134000, 0xa14ee29875b4bf89ull},
    };
    ASSERT_EQ(bank->music.size(), std::size(known));
    for (std::size_t i = 0; i < bank->music.size(); ++i) {
        const auto& [name, size, digest] = known[i];
        const AudioClip& m = bank->music[i];
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the samples
        // Each step takes in a whole 16-bit sample, not a byte, so a bytewise FNV-1a gives another
        // digest. The cast keeps a negative sample to 16 bits: -1 enters as 0xffff.
        for (short s : m.samples) h = (h ^ std::uint16_t(s)) * 1099511628211ull;
        EXPECT_EQ(m.name, name);
        EXPECT_EQ(m.samples.size(), size) << name;
        EXPECT_EQ(h, digest) << name;
    }
    const SoundBank effects = SoundBank::SynthesiseEffects();
    EXPECT_TRUE(effects.music.empty());
    // Matching by index holds only if the effects come first in All(), ahead of the loops.
    for (std::size_t i = 0; i < effects.All().size(); ++i)
        EXPECT_EQ(effects.All()[i]->samples, bank->All()[i]->samples) << effects.All()[i]->name;
}

// The clips are made on several threads at once: each must land in its own place.
TEST_F(SoundBankTest, EachClipIsInThePlaceNamedForIt) {
    const std::pair<const AudioClip*, const char*> places[] = {
        {&bank->buttonClick, "button_click"}, {&bank->catPop, "cat_pop"},      {&bank->catLand, "cat_land"},
        {&bank->bomb, "bomb"},                {&bank->rocket, "rocket"},       {&bank->paw, "paw"},
        {&bank->rainbow, "rainbow"},          {&bank->swap, "swap"},           {&bank->useSkill, "use_skill"},
        {&bank->gameWin, "game_win"},         {&bank->gameLose, "game_lose"},  {&bank->clearStart, "clear_start"},
        {&bank->talk, "talk"},                {&bank->gift, "gift"},           {&bank->wheel, "wheel"},
        {&bank->meow, "meow"},                {&bank->bigMeow, "big_meow"},    {&bank->reward, "reward"},
        {&bank->music.at(0), "music_sunny_paws"}, {&bank->music.at(1), "music_nap_in_the_sun"},
    };
    for (auto [clip, name] : places) EXPECT_EQ(clip->name, name);
}

}  // namespace
}  // namespace wp
