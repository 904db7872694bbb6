// Best scores reach the leaderboards from the game screen's main-menu button,
// and a report the game services could not take waits for the next sign-in.
#include <gtest/gtest.h>

#include "tests/home/HomeWorld.h"

namespace wp::test {
namespace {

// Signs in only when told to; a report is taken only while signed in.
struct OnOffServices : QuietGameServices {
    bool online = false, signedIn = false;
    std::vector<std::pair<std::string, std::int64_t>> taken;
    void Authenticate(std::function<void(bool)> done) override {
        signedIn = online;
        done(signedIn);
    }
    std::string LocalUserId() const override { return signedIn ? me : std::string(); }
    void ReportScore(std::int64_t value, const std::string& id, std::function<void(bool)> done) override {
        if (signedIn) taken.emplace_back(id, value);
        done(signedIn);
    }
};

class BestScores : public HomeWorld {
  protected:
    OnOffServices services;
    void SetUp() override {
        Boot();
        SetHomeServices({&services, "lb_score", "lb_time", &device});
    }
    void PlayAndGoHome(int best, int bestTime) {
        h->Click("OnClickNewGameButton");
        h->Frame();
        h->WaitForBoard();
        SetPref(StringData::HIGHSCORE, best);
        SetPref(StringData::HIGHSCORETIME, bestTime);
        h->Click("OnClickPauseGame");
        h->RunFor(0.3f);
        h->Click("OnClickButtonMainMenu");
        h->Frame();
        ASSERT_EQ(h->GetEngine().CurrentScreen(), 0);
    }
};

TEST_F(BestScores, TheMainMenuReportsBothWhileSignedIn) {
    services.online = true;
    Open();
    services.taken.clear();  // the sign-in's own reports
    PlayAndGoHome(4200, 900);
    ASSERT_GE(services.taken.size(), 2u);
    EXPECT_EQ(services.taken[0], (std::pair<std::string, std::int64_t>{"lb_score", 4200}));
    EXPECT_EQ(services.taken[1], (std::pair<std::string, std::int64_t>{"lb_time", 900}));
    EXPECT_EQ(Pref(StringData::POSTSCORE), 0) << "nothing left waiting";
    EXPECT_EQ(Pref(StringData::POSTSCORETIME), 0);
}

TEST_F(BestScores, ReportsMadeOfflineWaitInTheStoreForTheNextSignIn) {
    Open();  // sign-in fails
    PlayAndGoHome(4200, 900);
    EXPECT_TRUE(services.taken.empty());
    EXPECT_EQ(Pref(StringData::POSTSCORE), 4200) << "kept, in the store that outlives the run";
    EXPECT_EQ(Pref(StringData::POSTSCORETIME), 900);

    services.online = true;
    h->Click("OnClickNewGameButton");  // the home screen comes back after a game and signs in again
    h->Frame();
    SetPref(StringData::HIGHSCORE, 0);  // even a best score reset since then loses nothing
    h->LoadScreen(0);
    h->Frame();
    EXPECT_EQ(services.taken,
              (std::vector<std::pair<std::string, std::int64_t>>{{"lb_score", 4200}, {"lb_time", 900}}));
    EXPECT_EQ(Pref(StringData::POSTSCORE), 0);
    EXPECT_EQ(Pref(StringData::POSTSCORETIME), 0);
}

}  // namespace
}  // namespace wp::test
