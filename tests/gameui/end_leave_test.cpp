// A board whose end the player has answered is played out over some seconds.
// Whatever the player does meanwhile (leave for the home screen, or lose the
// game process), Continue must bring the next board, and what the answer paid
// must be paid once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gameui/REWARD.h"
#include "persistence/SaveFiles.h"
#include "tests/gameui/end_world.h"

namespace wp::test {
namespace {

bool AnOfferShows(UIGame& ui) {
    return EndWorld::Shown(ui.panelRewardCoin) || EndWorld::Shown(ui.panelRewardScore);
}

struct Answer {
    const char* what;
    bool won;
    const char* button;
    bool video;
    int coins;  // what the answer pays
};

TEST(LeftWhilePlayedOut, ABoardThatMovesOnIsPaidOnceAndComesBackAsTheNextBoard) {
    const Answer answers[] = {
        {"won, reward skipped", true, "OnClickSkipRewardCoin", false, REWARD::COINREWARDLEVEL},
        {"won, reward video", true, "OnClickRewardCoin", true, REWARD::COINREWARD},
        {"lost, revive video", false, "OnClickRewardScore", true, 0},
    };
    for (const Answer& a : answers) {
        for (float leftAfter : {0.3f, 4.0f}) {  // in the lead-in, with half the cats gone
            const std::string at = std::string(a.what) + ", left after " + std::to_string(leftAfter) + " s";
            EndWorld w;
            w.UseAds({{}, {}, {{"unity", "game"}}});
            w.unityPkg.ready = true;
            EndWorld::SetPref(StringData::CURRENT, 2);
            w.EndWithPair(a.won ? SCORE::Target(2) : 0, PairBoard());
            const int coins = EndWorld::Pref(StringData::COIN);
            w.h.Click(a.button);
            if (a.video) w.unityPkg.Answer(unityads::ShowResult::Finished);
            w.h.RunFor(leftAfter);
            ASSERT_GT(w.CatsLeft(), 0) << at;
            w.h.LeaveAndContinue();
            EXPECT_FALSE(AnOfferShows(w.Screen())) << at;
            EXPECT_EQ(w.CatsLeft(), 100) << "a fresh board; " << at;
            EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 3) << at;
            EXPECT_EQ(EndWorld::Pref(StringData::COIN), coins + a.coins) << at;
            EXPECT_EQ(w.Count("Zindle_LEVEL 3"), 1) << at;
        }
    }
}

// A tap on a lone cat while the board is played out settles it; the board
// left then must still be the next one.
TEST(LeftWhilePlayedOut, ATapWhileTheCatsGoSavesNothing) {
    EndWorld w;
    w.EndWithPair(SCORE::Target(0), PairBoard());
    w.h.Click("OnClickSkipRewardCoin");
    w.h.RunFor(1.5f);
    w.h.Tap(8, 8);
    w.h.RunFor(0.5f);
    w.h.LeaveAndContinue();
    EXPECT_FALSE(AnOfferShows(w.Screen()));
    EXPECT_EQ(w.CatsLeft(), 100);
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 1);
}

// A lost board left while it clears comes back as it ended: its offer again,
// for nothing was paid.
TEST(LeftWhilePlayedOut, ALostBoardComesBackToItsOffer) {
    EndWorld w;
    w.EndWithPair(0, PairBoard());
    w.h.Click("OnClickSkipRewardScore");
    w.h.RunFor(3.0f);
    w.h.LeaveAndContinue();
    EXPECT_TRUE(EndWorld::Shown(w.Screen().panelRewardScore));
    EXPECT_EQ(EndWorld::Pref(StringData::CURRENT), 0);
}

// What a killed game leaves: the preferences as last committed, the boards as
// last written. The next session starts from a copy of it.
class Disk : public PreferenceBackend, public SaveFiles {
  public:
    Disk() = default;
    Disk(const Disk& other) : durable_(other.durable_), live_(other.durable_), files_(other.files_) {}

    bool HasKey(std::string_view key) override { return live_.contains(key); }
    int GetInt(std::string_view key) override {
        auto it = live_.find(key);
        return it == live_.end() ? 0 : it->second;
    }
    void SetInt(std::string_view key, int value) override { live_[std::string(key)] = value; }
    void DeleteAll() override { live_.clear(); }
    void Commit() override { durable_ = live_; }

    std::string DataPath() const override { return "disk/"; }
    FileRead ReadAll(const std::string& path, std::size_t) override {
        auto it = files_.find(path);
        if (it == files_.end()) return {};
        return {ReadStatus::Ok, it->second, {}};
    }
    FileWrite WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) override {
        files_[path].assign(bytes.begin(), bytes.end());
        return {true, {}};
    }
    bool Exists(const std::string& path) override { return files_.contains(path); }
    bool Remove(const std::string& path) override { return files_.erase(path) > 0; }

  private:
    std::map<std::string, int, std::less<>> durable_, live_;
    std::map<std::string, std::vector<std::uint8_t>> files_;
};

TEST(KilledWhilePlayedOut, AWonBoardIsPaidOnceAfterTheRestart) {
    for (float killedAfter : {0.0f, 0.3f, 4.0f}) {  // the answer's own frame, the lead-in, mid-clearing
        const std::string at = "killed after " + std::to_string(killedAfter) + " s";
        Disk disk;
        std::unique_ptr<Disk> left;
        int coins = 0;
        {
            GameHarness h(GameHarness::Options{.prefs = &disk, .files = &disk});
            h.WaitForBoard();
            h.RunFor(3.0f);
            PreferenceStore::SetInt(StringData::SCOREUSE, SCORE::Target(0) - 200);
            h.SetBoard(PairBoard());
            h.Tap(9, 0);
            h.RunFor(1.2f);
            ASSERT_TRUE(EndWorld::Shown(h.Screen().panelRewardCoin));
            coins = PreferenceStore::GetInt(StringData::COIN);
            h.Click("OnClickSkipRewardCoin");
            h.RunFor(killedAfter);
            left = std::make_unique<Disk>(disk);  // the kill: only what reached the disk survives
        }
        GameHarness h(GameHarness::Options{.screen = 0, .prefs = left.get(), .files = left.get()});
        h.Click("OnClickContinueButton");
        h.Frame();
        h.WaitForBoard();
        h.RunFor(1.5f);
        EXPECT_FALSE(AnOfferShows(h.Screen())) << at;
        EXPECT_EQ(PreferenceStore::GetInt(StringData::COIN), coins + REWARD::COINREWARDLEVEL) << at;
        EXPECT_EQ(PreferenceStore::GetInt(StringData::CURRENT), 1) << at;
        EXPECT_EQ(EndWorld::TextOf(h.Screen().stage), "2") << at;
    }
}

}  // namespace
}  // namespace wp::test
