// The home screen on every phone: its title, cats, play buttons and bottom row
// keep apart on screen, every button is thumb-sized and every text fits; the
// wheel panel, its prize card and the leaderboard panel open on screen.
#include <gtest/gtest.h>

#include <limits>

#include "app/KeyShortcuts.h"
#include "board/PlayerStats.h"
#include "content/HomeScreen.h"
#include "engine/PreferenceStore.h"
#include "home/ExternalLink.h"
#include "home/GooglePlayLeaderboad.h"
#include "home/LocalDate.h"
#include "tests/content/layout_support.h"
#include "tests/home/HomeWorld.h"

namespace wp::layout {
namespace {

struct Home {
    HomeWorldFakes fakes;
    Screen s;
    // The rows are staged once the session is built: its reset starts the lists empty.
    explicit Home(const Phone& phone) : s(phone, 0) {
        // A full board, with names as long as the game services allow.
        GooglePlayLeaderboad::leadersScore = {{"a", 9876540, 1, "Whiskers McFluff", nullptr},
                                              {"b", 1234560, 2, "Sir Pouncelot", nullptr},
                                              {"c", 254000, 3, "Pepper", nullptr},
                                              {"d", 99000, 4, "Biscuit", nullptr},
                                              {"e", 5, 5, "Mo", nullptr}};
    }
};

class HomeLayout : public ::testing::TestWithParam<Phone> {};

TEST_P(HomeLayout, TitleCatsPlayButtonsAndBottomRowKeepApart) {
    Home home(GetParam());
    Screen& s = home.s;
    const Box canvas = Canvas(s.GetEngine());
    struct Part {
        const char* name;
        Box box;
    };
    std::vector<Part> parts;
    for (const char* name : {"Title", "TitleCats", "PlayButtons", "BottomButtons"}) {
        Element* e = s.Find(name);
        ASSERT_NE(e, nullptr);
        parts.push_back({name, Drawn(*e)});
    }
    for (const Part& p : parts) {
        EXPECT_FALSE(p.box.Empty()) << p.name;
        EXPECT_TRUE(p.box.Inside(canvas)) << p.name << " " << p.box << " leaves the screen " << canvas;
        for (const Part& q : parts)
            if (&p < &q) {
                EXPECT_FALSE(p.box.Overlaps(q.box))
                    << p.name << " " << p.box << " covers " << q.name << " " << q.box;
            }
    }
    s.ExpectButtonsFit(s.GetEngine().ScreenRoot(), "home screen");
    s.ExpectTextsFit(s.GetEngine().ScreenRoot(), "home screen");
    s.Shoot("home");

    s.h.Click("OnClickButtonMode");  // the two mode choices open in the selector's place
    s.Settle();
    Element* choices = s.Find("ModeChoices");
    ASSERT_NE(choices, nullptr);
    ASSERT_TRUE(choices->ActiveInHierarchy());
    EXPECT_TRUE(Drawn(*choices).Inside(canvas));
    s.ExpectButtonsFit(*choices, "mode choices");
    s.ExpectTextsFit(*choices, "mode choices");
    s.Shoot("modes");
}

TEST_P(HomeLayout, WheelPrizeAndLeaderboardPanelsOpenOnScreen) {
    Home home(GetParam());
    Screen& s = home.s;
    s.h.Click("OnClickButtonSpin");
    s.Settle();
    ExpectPanelFits(s, "PanelSpin");
    s.Shoot("wheel");

    s.h.Click("OnClickStartWheelRotation");
    s.h.RunFor(8.0f);  // the spin, then the prize card
    s.h.Click("OnClickClaimRewardX2");  // no video here: the card says so under itself
    ExpectPanelFits(s, "PanelGif");
    s.Shoot("prize");
    s.h.Click("OnClickClaimReward");
    s.h.RunFor(3.0f);
    s.h.Click("OnClickCloseButtonSpin");
    s.Settle();

    s.h.Click("OnClickButtonRank");
    s.Settle();
    ExpectPanelFits(s, "PanelRank");
    // The staged board is what the panel shows (and what the fit checks measured).
    Element* empty = s.Find("PanelRank")->FindDeep("EmptyHint");
    ASSERT_TRUE(empty && empty->GetText());
    EXPECT_FALSE(empty->GetText()->enabled) << "the list shows no rows";
    s.Shoot("ranks");
}

TEST_P(HomeLayout, SettingsPanelOpensFromTheGearOnScreen) {
    Home home(GetParam());
    Screen& s = home.s;
    s.ExpectButtonsFit(*s.Find("ButtonSettings"), "the gear");
    s.h.Click("OnClickOpenSettings");
    s.Settle();
    ExpectPanelFits(s, "PanelSettings");
    s.Shoot("home-settings");
    s.h.Click("OnClickCloseSettings");
    s.Settle();
    EXPECT_FALSE(s.Find("PanelSettings")->ActiveSelf());
}

// The statistics button sits in the top-right corner clear of what is around
// it, and its card holds every count at the largest a counter can reach.
TEST_P(HomeLayout, StatsButtonAndCardFitWithTheLongestNumbers) {
    Home home(GetParam());
    Screen& s = home.s;
    Element* button = s.Find("ButtonStats");
    ASSERT_NE(button, nullptr);
    const Box at = Drawn(*button);
    EXPECT_TRUE(at.Inside(Canvas(s.GetEngine()))) << at;
    s.ExpectButtonsFit(*button, "stats button");
    for (const char* name :
         {"ScreenSize", "ButtonSettings", "Word", "TitleCats", "PlayButtons", "BottomButtons"}) {
        Element* other = s.Find(name);
        ASSERT_NE(other, nullptr) << name;
        EXPECT_FALSE(at.Overlaps(Drawn(*other))) << "stats button " << at << " covers " << name;
    }

    std::vector<std::string_view> keys = {PlayerStats::BIGGESTGROUP, PlayerStats::CATS, PlayerStats::COINS,
                                          PlayerStats::BESTRUN};
    for (const ModePair& pair :
         {PlayerStats::GAMES, PlayerStats::WON, PlayerStats::LOST, PlayerStats::LEVEL, ModePairs::HIGHSCORE})
        keys.insert(keys.end(), {pair.score, pair.time});
    for (const PlayerStats::ItemKey& item : PlayerStats::kItemKeys) keys.push_back(item.key);
    for (std::string_view key : keys) PreferenceStore::SetInt(key, std::numeric_limits<int>::max());
    s.h.Click("OnClickButtonStats");
    s.Settle();
    ExpectPanelFits(s, "PanelStats");
    EXPECT_EQ(s.Find("classic_best")->GetText()->text, "2147483647");
    s.Shoot("stats");
    EXPECT_TRUE(PressShortcut(s.GetEngine(), "Escape"))
        << "the desktop's back key closes it, as its button does";
    s.Settle();
    EXPECT_FALSE(s.Find("PanelStats")->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Phones, HomeLayout, ::testing::ValuesIn(kPhones),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace wp::layout
