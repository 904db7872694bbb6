/*
 * Checks the prize wheel from its odds table to its payout, and the daily check that unlocks it.
 * The first tests call WheelSpin directly; the others open the home screen through HomeWorld,
 * click by handler name, advance time, and read the result back from stored preferences, analytics
 * events and the screen's elements. A prize is chosen by seeding Random right before the click
 * that draws it. Stored values and the date have to be in place before Open, because opening runs
 * the daily check.
 */
#include <gtest/gtest.h>

#include <array>

#include "audio/Audiomanager.h"
#include "engine/Random.h"
#include "home/Daily.h"
#include "home/HomeWorld.h"

namespace wp::test {
namespace {

TEST(WheelBands, EveryDrawLandsOnTheSegmentOfItsBand) {
    struct Case {
        int r, segment;
    };
    // Both ends of each band are listed, since an off-by-one would show there. Segment 7 owns
    // three separate bands: 10, 85 and 96 to 99.
    const Case cases[] = {{0, 0},  {9, 0},  {10, 7}, {11, 2}, {30, 2}, {31, 4}, {63, 4}, {64, 6}, {70, 6},
                          {71, 1}, {84, 1}, {85, 7}, {86, 3}, {90, 3}, {91, 5}, {95, 5}, {96, 7}, {99, 7}};
    for (const Case& c : cases) EXPECT_EQ(WheelSpin::SegmentFor(c.r), c.segment) << "r = " << c.r;

    std::array<int, WheelSpin::kSegments> hits{};
    // With exactly 100 possible draws, a hit count is a percentage: segment 7 gets 1 + 1 + 4 = 6,
    // and the eight counts add up to 100.
    for (int r = 0; r < 100; ++r) ++hits[WheelSpin::SegmentFor(r)];
    EXPECT_EQ(hits, (std::array<int, 8>{10, 14, 20, 5, 33, 5, 7, 6})) << "the odds in percent";
}

TEST(WheelBands, RestAnglesPutEachSegmentUnderThePointer) {
    WheelSpin wheel;
    // Angles left after whole turns are removed. Segment 0 rests 23 degrees before a full turn
    // (337), and segments 1 to 6 follow in steps of 45 from 22.
    const int rest[] = {337, 22, 67, 112, 157, 202, 247, 287};
    for (int s = 0; s < WheelSpin::kSegments; ++s) {
        EXPECT_GT(wheel.RestAngle(s), 1080) << "more than three turns from rest at 0";
        EXPECT_EQ(static_cast<int>(wheel.RestAngle(s)) % 360, rest[s]) << "segment " << s;
    }
}

// A seed whose first draw lands on the segment, so a test can pick the prize.
std::uint64_t SeedFor(int segment) {
    // Tries seeds in order until one gives the wanted segment. This predicts the spin only while
    // the spin's first draw is also Range(0, 100). The search leaves Random one draw past the
    // seed, so the caller must seed again.
    for (std::uint64_t seed = 1; seed < 10000; ++seed) {
        Random::Seed(seed);
        if (WheelSpin::SegmentFor(Random::Range(0, 100)) == segment) return seed;
    }
    // ADD_FAILURE marks the test failed without stopping it, so a seed still has to be returned.
    ADD_FAILURE() << "no seed lands on segment " << segment;
    return 1;
}

class LuckyWheel : public HomeWorld {
  protected:
    void SetUp() override {
        HomeWorld::SetUp();
        Open();  // a fresh install: the daily check opens the wheel
        h->Click("OnClickButtonSpin");
        h->Frame();
    }
    void Spin(int segment) {
        // Nothing may draw from Random between this and the click, or the wheel would land on
        // another segment.
        Random::Seed(SeedFor(segment));
        h->Click("OnClickStartWheelRotation");
    }
    // The turn, the half second and the prize panel's fade.
    void WaitForPrizePanel(int segment) { h->RunFor(Wheel().timeRotation[segment] + 0.5f + 0.6f); }
    // Compares whole names, so counting SPIN leaves out SPIN_REWARD_X2.
    int Count(const std::string& event) const {
        return static_cast<int>(
            std::count(analytics.events.begin(), analytics.events.end(), "Zindle_" + event));
    }
};

TEST_F(LuckyWheel, SegmentSixPaysAtOnceAndTheDoubledClaimPaysAgain) {
    WheelSpin& w = Wheel();
    ASSERT_TRUE(w.btnSpin->interactable);
    const int coins = Pref(StringData::COIN);
    Spin(6);
    EXPECT_EQ(Pref(StringData::COIN), coins + 100) << "credited before the wheel stops";
    EXPECT_EQ(Pref(StringData::WHEEL), 1);
    // The rotation grows from 0 towards its target, so a smaller value means the turn is not over.
    EXPECT_LT(w.WheelImg->rotation, w.RestAngle(6)) << "still turning";
    EXPECT_EQ(w.txtNumItem->GetText()->text, "+100");
    EXPECT_EQ(w.ItemGet->GetImage()->sprite, w.spItem[6]);

    WaitForPrizePanel(6);
    // 1687 degrees: four full turns (1440) plus the 247 listed for segment 6.
    EXPECT_FLOAT_EQ(w.WheelImg->rotation, 630 - 23 + 1080);
    EXPECT_TRUE(w.panelGif->ActiveSelf());
    EXPECT_NEAR(w.panelGif->GetImage()->color.a, 0.9f, 0.01f);
    EXPECT_FALSE(w.btnSpin->interactable);

    // Made ready only now, so that the doubled claim finds a video to show.
    unity.ready = true;
    h->Click("OnClickClaimRewardX2");
    EXPECT_EQ(unity.shows, 1);
    EXPECT_EQ(Pref(StringData::COIN), coins + 100) << "nothing more until the video is watched";
    // The second 100 is paid by this answer, not by the click. The stock is then 200 above the
    // start, and the reward display shows the doubled total.
    unity.Answer(unityads::ShowResult::Finished);
    EXPECT_EQ(Pref(StringData::COIN), coins + 200);
    h->RunFor(0.3f);
    EXPECT_FALSE(w.panelGif->ActiveSelf());
    EXPECT_TRUE(w.rewardDisplay.reward->ActiveSelf());
    EXPECT_EQ(w.rewardDisplay.txt->GetText()->text, "200");
    EXPECT_EQ(w.rewardDisplay.img->GetImage()->sprite, w.spItem[6]);

    h->RunFor(2.2f);  // flies up, then goes home
    EXPECT_FALSE(w.rewardDisplay.reward->ActiveSelf());
    EXPECT_EQ(w.rewardDisplay.reward->AnchoredPosition().y, WheelSpin::kRewardHomeY);
    EXPECT_EQ(Count("SPIN"), 1);
    EXPECT_EQ(Count("SPIN_REWARD_X2"), 1);
}

TEST_F(LuckyWheel, WithNoVideoTheDoubledClaimWaitsAndThePlainClaimShowsThePrize) {
    WheelSpin& w = Wheel();
    const int paws = Pref(StringData::PAWITEM);
    Spin(1);
    EXPECT_EQ(Pref(StringData::PAWITEM), paws + 1) << "the paw stock the game screen spends";
    WaitForPrizePanel(1);
    const Element* note = w.panelGif->FindDeep("Info");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetText()->text, "") << "nothing to say before the button is pressed";

    h->Click("OnClickClaimRewardX2");  // no network has a video ready
    h->RunFor(0.5f);
    EXPECT_TRUE(w.panelGif->ActiveSelf());
    EXPECT_EQ(unity.shows, 0);
    EXPECT_EQ(note->GetText()->text, "No video yet, try again soon")
        << "as the game screen's video buttons say";

    h->Click("OnClickClaimReward");
    EXPECT_EQ(Count("SPIN_NOMARL_CLAIM"), 1);
    h->RunFor(0.3f);
    EXPECT_FALSE(w.panelGif->ActiveSelf());
    EXPECT_EQ(w.rewardDisplay.txt->GetText()->text, "1");
    // Still one paw: the spin had already paid it, so the plain claim only displays it.
    EXPECT_EQ(Pref(StringData::PAWITEM), paws + 1);
}

TEST_F(LuckyWheel, ASecondSpinTheSameDayOnlyLogsAndClicks) {
    WheelSpin& w = Wheel();
    Spin(4);
    WaitForPrizePanel(4);
    h->Click("OnClickClaimReward");
    h->RunFor(3);
    // The locked button is what the rest of the test relies on, and the reason the handler is
    // called directly further down.
    ASSERT_FALSE(w.btnSpin->interactable);
    const char* keys[] = {"COIN", "PAWITEM", "BOMBITEM", "RAINBOWITEM", "RERANGEITEM", "WHEEL"};
    std::vector<int> before;
    for (const char* k : keys) before.push_back(Pref(k));
    const float angle = w.WheelImg->rotation;
    const auto prize = w.ArrayNumItemGet;
    auto& effects = Audiomanager::Instance->listAudioSourceCustom;
    // Silence beforehand is needed: otherwise a sound left over from the first spin could pass for
    // the click checked below.
    ASSERT_TRUE(std::none_of(effects.begin(), effects.end(), [](AudioSource* s) { return s->IsPlaying(); }));

    w.OnClickStartWheelRotation();  // a press that reaches the handler while the button is locked
    // One event from the real spin and one from the refused press, which is logged too.
    EXPECT_EQ(Count("SPIN"), 2);
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](AudioSource* s) { return s->IsPlaying(); }));
    // Leaves time for a turn or a payout to show up, should the press have started one.
    h->RunFor(3);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Pref(keys[i]), before[i]) << keys[i];
    EXPECT_EQ(w.WheelImg->rotation, angle);
    EXPECT_EQ(w.ArrayNumItemGet, prize);
    EXPECT_FALSE(w.panelGif->ActiveSelf());
}

// The daily check at the home screen's start, through the day the calendar gives.
struct Day {
    const char* what;
    int lastDay;  // 0: never stored
    // Value stored under WHEEL before opening; ignored when lastDay is 0.
    int spins;
    int today;
    int wheelAfter;
};
// Found by GoogleTest through the argument's namespace, so a failure names the case instead of
// dumping its bytes.
void PrintTo(const Day& d, std::ostream* os) {
    *os << d.what;
}

// HomeWorld is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DailyCheck : public HomeWorld, public ::testing::WithParamInterface<Day> {};

TEST_P(DailyCheck, OnlyADifferentDayOfTheMonthReopensTheWheel) {
    const Day d = GetParam();
    if (d.lastDay) {
        SetPref(StringData::DAY, d.lastDay);
        SetPref(StringData::WHEEL, d.spins);
    }
    date.day = d.today;
    Open();
    EXPECT_EQ(Pref(StringData::DAY), d.today);
    EXPECT_EQ(Pref(StringData::WHEEL), d.wheelAfter);
    h->Click("OnClickButtonSpin");
    h->Frame();
    // The button is usable exactly when the stored count is 0.
    EXPECT_EQ(Wheel().btnSpin->interactable, d.wheelAfter == 0);
}

// Only the day number is compared. Going from 31 to 1 resets the count although the number drops,
// while 4 to 4 a month later keeps it.
INSTANTIATE_TEST_SUITE_P(Home, DailyCheck,
                         ::testing::Values(Day{"fresh install", 0, 0, 17, 0}, Day{"next day", 4, 1, 5, 0},
                                           Day{"same date next month", 4, 1, 4, 1},
                                           Day{"month turns over", 31, 2, 1, 0},
                                           Day{"same day", 12, 1, 12, 1}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // Test names may hold only letters, digits and underscores.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(Daily, WithoutACalendarTheWheelStaysAsItIs) {
    CaptureSink log;
    // No calendar is installed, so the check cannot tell the day: it must log that and leave the
    // used spin at 1 rather than grant a new one.
    LocalDate::Install(nullptr);
    PreferenceStore::SetInt(StringData::DAY, 3);
    PreferenceStore::SetInt(StringData::WHEEL, 1);
    Engine engine;
    engine.ScreenRoot().CreateChild("Daily").AddComponent<Daily>();
    engine.Awaken();
    EXPECT_EQ(PreferenceStore::GetInt(StringData::WHEEL), 1);
    EXPECT_TRUE(log.Contains("Daily: no local date"));
}

}  // namespace
}  // namespace wp::test
