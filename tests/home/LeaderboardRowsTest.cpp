/*
 * Checks how the rank panel turns the two shared score lists into rows. Three tests write entries
 * straight into leadersScore or leadersTime and then open the panel, which fills its rows from the
 * lists; after changing a list, a test closes and reopens the panel to see the effect. The
 * remaining test installs the local game services instead and lets sign-in and loading fill the
 * lists over simulated time.
 */
#include <gtest/gtest.h>

#include "home/HomeWorld.h"
#include "platform/services/LocalGameServices.h"

namespace wp::test {
namespace {

class LeaderboardRows : public HomeWorld {
  protected:
    // The order is id, score, rank, name, picture. Without a picture the entry carries a null one,
    // which the row has to cope with.
    static PlayGameLeaderboardData Entry(std::string id, std::int64_t score, int rank, std::string name,
                                         std::shared_ptr<const Sprite> picture = nullptr) {
        return {std::move(id), score, rank, std::move(name), std::move(picture)};
    }
    static std::string Name(RankItem* row) { return row->txtNameUse->GetText()->text; }
    static std::string Score(RankItem* row) { return row->txtScoreUse->GetText()->text; }
    static bool Shown(RankItem* row) { return row->GetElement().ActiveSelf(); }
    // Call this after the lists are filled, since the rows take their content from them when the
    // panel opens. The short run lets the slide finish.
    void OpenPanel() {
        h->Click("OnClickButtonRank");
        h->RunFor(0.3f);
    }
    void ClosePanel() {
        h->Click("OnClickCloseRank");
        h->RunFor(0.3f);
    }
};

// The panel has a fixed set of five rows, so with three entries rows 0 to 2 are filled and rows 3
// and 4 must be switched off, not left with placeholder text.
TEST_F(LeaderboardRows, FiveRowsAndThreeEntriesHideTheLastTwoRows) {
    Open();
    GooglePlayLeaderboad::leadersScore = {Entry("a", 48200, 1, "Mochi"), Entry("b", 36100, 2, "Biscuit"),
                                          Entry("c", 25400, 3, "Pepper")};
    OpenPanel();
    const auto& rows = Home().rankScore;
    ASSERT_EQ(rows.size(), 5u);
    const char* names[] = {"Mochi", "Biscuit", "Pepper"};
    const char* scores[] = {"48200", "36100", "25400"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Shown(rows[i]));
        EXPECT_EQ(Name(rows[i]), names[i]);
        EXPECT_EQ(Score(rows[i]), scores[i]);
        EXPECT_EQ(rows[i]->txtStRank->GetText()->text, std::to_string(i + 1)) << "the scene's own label";
    }
    EXPECT_FALSE(Shown(rows[3]));
    EXPECT_FALSE(Shown(rows[4]));
    // The time list was left empty by Boot(), which shows that each tab reads its own list and
    // does not borrow the other's entries.
    for (RankItem* row : Home().rankTime) EXPECT_FALSE(Shown(row)) << "nothing loaded for time mode";
}

TEST_F(LeaderboardRows, OnlyThePlayersOwnRowSaysYou) {
    quiet.me = "player-me";
    Open();
    // The three entries cover another player's id, the player's own id and an empty id; only the
    // second may get the mark.
    GooglePlayLeaderboad::leadersTime = {Entry("a", 900, 1, "Mochi"), Entry("player-me", 800, 2, "Kit"),
                                         Entry("", 700, 3, "Nobody")};
    OpenPanel();
    const auto& rows = Home().rankTime;
    EXPECT_EQ(Name(rows[0]), "Mochi");
    EXPECT_EQ(Name(rows[1]), "Kit (YOU)");
    EXPECT_EQ(Name(rows[2]), "Nobody");

    ClosePanel();
    quiet.me.clear();  // signed out: an empty id is no one's
    // Now the entry's id and the local user's id are both empty and therefore equal. Comparing
    // them alone would mark Kit as the player, so an empty id must be ruled out as well.
    GooglePlayLeaderboad::leadersTime[1].user_id.clear();
    OpenPanel();
    EXPECT_EQ(Name(rows[1]), "Kit");
}

TEST_F(LeaderboardRows, AScoreShowsAsPlainDigitsAndEachRowLogsItsPicture) {
    Open();
    // Shared ownership lets the entry and the row hold the same sprite, which is why the pointer
    // itself can be compared below.
    auto picture = std::make_shared<const Sprite>(Sprite{"avatar_a", "<svg/>", 1});
    // The first score has seven digits, so thousands separators or a shortened form would show up
    // in the comparison.
    GooglePlayLeaderboad::leadersScore = {Entry("a", 1234567, 1, "Mochi", picture),
                                          Entry("b", 5, 2, "Biscuit")};
    OpenPanel();
    const auto& rows = Home().rankScore;
    EXPECT_EQ(Score(rows[0]), "1234567");
    // Each row logs the picture's name after the same prefix, or "Texture null" when the entry has
    // none.
    EXPECT_TRUE(log.Contains("====================avatar_a"));
    EXPECT_TRUE(log.Contains("====================Texture null"));
    Image& withPicture = *rows[0]->imgProfile->GetImage();
    EXPECT_EQ(withPicture.sprite, picture.get());
    EXPECT_TRUE(withPicture.enabled);
    EXPECT_FALSE(rows[1]->imgProfile->GetImage()->enabled) << "an empty image, not a blank square";

    GooglePlayLeaderboad::leadersScore.clear();  // a reload drops the list; the row keeps its picture
    EXPECT_EQ(withPicture.sprite->name, "avatar_a");
}

TEST_F(LeaderboardRows, BeforeTheLoadNoRowsAfterItTheBoardWithTheMarkedPlayer) {
    LocalGameServices& games =
        LocalGameServices::Install(h->GetEngine(), h->DataDir(), GameServicesSandbox{}, "Kit");
    // Replaces the quiet services from Boot(), and does so before Open() because the home screen
    // signs in as it starts.
    SetHomeServices({&games, "lb_score", "lb_time", &device});
    Open();
    OpenPanel();
    // Only one frame and the panel's slide have passed, so the load is still under way and both
    // tabs must be empty.
    for (RankItem* row : Home().rankScore) EXPECT_FALSE(Shown(row));
    for (RankItem* row : Home().rankTime) EXPECT_FALSE(Shown(row));
    ClosePanel();

    h->RunFor(2.0f);  // sign-in, scores, names and pictures arrive over a few frames
    // Without entries the loop below would only find hidden rows, so the test stops here if the
    // load brought nothing.
    ASSERT_FALSE(GooglePlayLeaderboad::leadersScore.empty());
    // Reopened so that the rows are filled from the lists as they are now.
    OpenPanel();
    const auto& rows = Home().rankScore;
    int mine = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows past the end of the list must be hidden; the others must be shown with a picture.
        if (i >= GooglePlayLeaderboad::leadersScore.size()) {
            EXPECT_FALSE(Shown(rows[i]));
            continue;
        }
        EXPECT_TRUE(Shown(rows[i]));
        EXPECT_TRUE(rows[i]->imgProfile->GetImage()->enabled) << "pictures have arrived";
        if (Name(rows[i]) == "Kit (YOU)") ++mine;
    }
    // Exactly one: zero would mean the player was not recognised, and more would mean that other
    // entries were marked as well.
    EXPECT_EQ(mine, 1);
}

}  // namespace
}  // namespace wp::test
