/*
 * Drives the leaderboard component frame by frame, from sign-in through reporting the saved bests
 * to lists with names and then pictures, and tests the local services package on its own as well.
 * The lists are static members that outlive a component and its engine, so SetUp empties them for
 * each test. AddBoard() hands over the services that InstallServices() made, so that call comes
 * first. Tests of the package alone call Update() themselves, as no engine steps it there.
 * ReversedProfiles stands in where the order of answers matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "home/GooglePlayLeaderboad.h"
#include "platform/services/AvatarArt.h"
#include "platform/services/LocalGameServices.h"

namespace wp::test {
namespace {

namespace fs = std::filesystem;

// A scratch folder for one test. The process id and the test name keep runs side by side apart.
// The name is asked of the running test, so a TempDir can be made only while one runs, as a
// fixture member is.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("wp_lb_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

struct Leaderboards : ::testing::Test {
    // Declared before the engine, so the folder is removed only after the engine is gone.
    TempDir dir;
    CaptureSink log;
    Engine engine;
    GameServicesSandbox sandbox;
    LocalGameServices* services = nullptr;

    void SetUp() override {
        sandbox.rivals = true;  // rows to rank against
        // Rows left from an earlier test would end a wait for a filled list at once.
        GooglePlayLeaderboad::leadersScore.clear();
        GooglePlayLeaderboad::leadersTime.clear();
        PreferenceStore::SetInt("HIGHSCORE", 30000);
        PreferenceStore::SetInt("HIGHSCORETIME", 20000);
    }
    void InstallServices(std::string name = "Kit") {
        services = &LocalGameServices::Install(engine, dir.path.string(), sandbox, std::move(name));
    }
    GooglePlayLeaderboad& AddBoard() {
        auto& lb = engine.ScreenRoot().CreateChild("Leaderboard").AddComponent<GooglePlayLeaderboad>();
        // The component gets its services and board ids before Awaken(), so they are in place when
        // it starts.
        lb.services = services;
        lb.scoreLeaderboardId = "lb_score";
        lb.timeLeaderboardId = "lb_time";
        engine.Awaken();
        return lb;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    // Looks before each frame and once more after the last, so a condition that already holds
    // costs no frame.
    bool FramesUntil(const std::function<bool()>& done, int max = 200) {
        for (int i = 0; i < max && !done(); ++i) Frames(1);
        return done();
    }
    static bool AllPictures(const std::vector<PlayGameLeaderboardData>& list) {
        // An empty list passes too, so a caller that waits for pictures must also check that there
        // are rows.
        for (auto& e : list)
            if (!e.profile) return false;
        return true;
    }
};

TEST_F(Leaderboards, SignInReportsBothBestsAndLoadsNamesThenPictures) {
    InstallServices();
    auto& lb = AddBoard();
    ASSERT_TRUE(FramesUntil([] { return !GooglePlayLeaderboad::leadersScore.empty(); }));
    const auto& score = GooglePlayLeaderboad::leadersScore;
    ASSERT_EQ(score.size(), 5u);
    struct Row {
        const char* name;
        std::int64_t value;
        int rank;
    };
    // The player's 30000 falls between 36100 and 25400, which makes it third of five.
    const Row expected[] = {{"Mochi (demo)", 48200, 1},
                            {"Biscuit (demo)", 36100, 2},
                            {"Kit", 30000, 3},
                            {"Pepper (demo)", 25400, 4},
                            {"Tofu (demo)", 14800, 5}};
    for (std::size_t i = 0; i < score.size(); ++i) {
        EXPECT_EQ(score[i].username, expected[i].name);
        EXPECT_EQ(score[i].score, expected[i].value);
        EXPECT_EQ(score[i].rank, expected[i].rank);
    }
    EXPECT_EQ(score[2].user_id, lb.IdUse()) << "the local player's entry carries the signed-in id";
    EXPECT_FALSE(AllPictures(score)) << "names come first";

    ASSERT_TRUE(FramesUntil([&] { return AllPictures(score) && AllPictures(GooglePlayLeaderboad::leadersTime); }));
    // The drawing is derived from the user id, so this shows that each row got its own player's
    // picture.
    for (auto& e : score) EXPECT_EQ(e.profile->svg, AvatarSvg(e.user_id));
    ASSERT_EQ(GooglePlayLeaderboad::leadersTime.size(), 5u);
    // 20000 lies between 25400 and 14800, so the player is fourth here though third by score.
    EXPECT_EQ(GooglePlayLeaderboad::leadersTime[3].score, 20000) << "below Pepper's 25400";
    EXPECT_EQ(GooglePlayLeaderboad::leadersTime[3].username, "Kit");
    EXPECT_TRUE(log.Contains("GameServices: signed in as Kit")) << "debug logging is on";
}

TEST_F(Leaderboards, FailedSignInLeavesBothListsEmpty) {
    // Set before the services are installed, since they are handed the sandbox there.
    sandbox.signIn = false;
    InstallServices();
    auto& lb = AddBoard();
    Frames(30);
    EXPECT_TRUE(GooglePlayLeaderboad::leadersScore.empty());
    EXPECT_TRUE(GooglePlayLeaderboad::leadersTime.empty());
    EXPECT_TRUE(lb.IdUse().empty());
    EXPECT_TRUE(log.Contains("Leaderboards: sign-in failed"));
}

TEST_F(Leaderboards, ASecondLoadStartsEmptyAndAnOlderAnswerIsDropped) {
    InstallServices();
    auto& lb = AddBoard();
    ASSERT_TRUE(FramesUntil([] { return AllPictures(GooglePlayLeaderboad::leadersScore) &&
                                        !GooglePlayLeaderboad::leadersScore.empty(); }));
    lb.ParseLeaderboardScore("lb_score");
    EXPECT_TRUE(GooglePlayLeaderboad::leadersScore.empty());
    Frames(1);
    lb.ParseLeaderboardScore("lb_score");  // the first of these two is still waiting for its scores
    Frames(40);
    // Five rows, not ten, show that just one of the two answers was stored.
    EXPECT_EQ(GooglePlayLeaderboad::leadersScore.size(), 5u);
    EXPECT_TRUE(AllPictures(GooglePlayLeaderboad::leadersScore));
}

TEST_F(Leaderboards, TheScreenGoingAwayBeforeTheAnswersIsHarmless) {
    InstallServices();
    auto& lb = AddBoard();
    Frames(1);
    // lb refers to a destroyed component from here on, so the checks below use static members
    // only.
    engine.DestroyNow(lb.GetElement());
    EXPECT_EQ(GooglePlayLeaderboad::Instance, nullptr);
    Frames(30);
    EXPECT_TRUE(GooglePlayLeaderboad::leadersScore.empty());
}

// A package answering profiles in the reverse order of the ids asked for:
// names still follow the ids, pictures follow the positions.
struct ReversedProfiles : gameservices::Package {
    struct P : gameservices::UserProfile {
        std::string i, n;
        std::shared_ptr<const Sprite> pic;
        std::string Id() const override { return i; }
        std::string UserName() const override { return n; }
        std::shared_ptr<const Sprite> GetImage() const override { return pic; }
    };
    // Shares the profiles handed out, so a test can add a picture after the component has received
    // them.
    std::vector<std::shared_ptr<P>> made;
    void InitializeInstance(const gameservices::ClientConfiguration&) override {}
    void SetDebugLogEnabled(bool) override {}
    void Activate() override {}
    // Answers inside the call, as the other requests here do, so the names arrive without an
    // Update() to step the package.
    void Authenticate(std::function<void(bool)> done) override { done(true); }
    std::string LocalUserId() const override { return "b"; }
    void ReportScore(std::int64_t, const std::string&, std::function<void(bool)> done) override { done(true); }
    std::shared_ptr<gameservices::Leaderboard> CreateLeaderboard(const std::string& id) override {
        auto q = std::make_shared<gameservices::Leaderboard>();
        q->id = id;
        return q;
    }
    void LoadScores(std::shared_ptr<gameservices::Leaderboard> q, std::function<void(bool)> done) override {
        q->scores = {{"a", 30, 1}, {"b", 20, 2}, {"c", 10, 3}};
        done(true);
    }
    void LoadUsers(std::vector<std::string> ids, std::function<void(gameservices::Profiles)> done) override {
        gameservices::Profiles out;
        // Ids a, b, c are answered as c, b, a.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            auto p = std::make_shared<P>();
            p->i = *it;
            p->n = "name-" + *it;
            made.push_back(p);
            out.push_back(p);
        }
        done(out);
    }
};

TEST_F(Leaderboards, NamesAreMatchedByIdAndPicturesByPosition) {
    ReversedProfiles package;
    auto& lb = engine.ScreenRoot().CreateChild("Leaderboard").AddComponent<GooglePlayLeaderboad>();
    lb.services = &package;
    engine.Awaken();
    Frames(1);
    const auto& list = GooglePlayLeaderboad::leadersScore;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].username, "name-a");
    EXPECT_EQ(list[2].username, "name-c");
    Frames(3);
    EXPECT_EQ(list[0].profile, nullptr) << "waits for every picture";
    for (auto& p : package.made) p->pic = std::make_shared<Sprite>(Sprite{"pic-" + p->i, "", 1});
    Frames(1);
    ASSERT_NE(list[0].profile, nullptr);
    // Profile 0 belongs to c but lands on row 0, which is a's. The middle row would look the same
    // under either pairing, so the two ends are checked.
    EXPECT_EQ(list[0].profile->name, "pic-c") << "profile 0 was c's";
    EXPECT_EQ(list[2].profile->name, "pic-a");
}

TEST_F(Leaderboards, FindUserTakesTheLastMatchOrNone) {
    auto make = [](std::string id, std::string name) {
        auto p = std::make_shared<ReversedProfiles::P>();
        p->i = std::move(id);
        p->n = std::move(name);
        return p;
    };
    // Two profiles share the id x; the later one wins, and an unknown id gives null.
    gameservices::Profiles users = {make("x", "first"), make("y", "other"), make("x", "second")};
    EXPECT_EQ(GooglePlayLeaderboad::FindUser(users, "x")->UserName(), "second");
    EXPECT_EQ(GooglePlayLeaderboad::FindUser(users, "z"), nullptr);
}

TEST_F(Leaderboards, LocalPlayerIsKeptInTheDataFolderAndTheNameSettingWins) {
    std::string id;
    {
        LocalGameServices a(dir.path.string(), sandbox, "");
        a.Activate();
        a.Authenticate([](bool) {});
        a.Update();
        a.Update();
        id = a.LocalUserId();
        EXPECT_FALSE(id.empty());
        EXPECT_FALSE(a.PlayerName().empty()) << "the system's user name";
    }
    {
        LocalGameServices b(dir.path.string(), sandbox, "Whiskers");
        b.Activate();
        b.Authenticate([](bool) {});
        b.Update();
        b.Update();
        EXPECT_EQ(b.LocalUserId(), id);
        EXPECT_EQ(b.PlayerName(), "Whiskers");
    }
    // There is no sign-in here: the constructor alone brings the name back, so the one given to b
    // must have been stored in the folder.
    LocalGameServices c(dir.path.string(), sandbox, "");
    EXPECT_EQ(c.PlayerName(), "Whiskers") << "a changed name is kept";

    // The stream closes with this statement, so the damaged text is on disk before d reads the
    // file.
    std::ofstream(dir.path / LocalGameServices::kPlayerFile) << "{ not json";
    LocalGameServices d(dir.path.string(), sandbox, "");
    EXPECT_TRUE(log.Contains("is damaged; making a new local player"));
}

TEST_F(Leaderboards, ReportsKeepEachPlayersBestAndTiesShareARank) {
    sandbox = {};  // no one made up unless the sandbox asks
    LocalGameServices s(dir.path.string(), sandbox, "Kit");
    auto drain = [&] {
        for (int i = 0; i < 10; ++i) s.Update();
    };
    s.Activate();
    s.Authenticate([](bool) {});
    drain();
    bool lastOk = false;
    // An identifier that looks like SQL is only ever a bound value.
    const std::string board = "lb'; DROP TABLE scores; --";
    // The best comes third, so keeping either the first or the last report would fail.
    for (std::int64_t v : {500, 100, 900, 300}) s.ReportScore(v, board, [&](bool ok) { lastOk = ok; });
    drain();
    EXPECT_TRUE(lastOk);
    auto q = s.CreateLeaderboard(board);
    bool loaded = false;
    s.LoadScores(q, [&](bool ok) { loaded = ok; });
    drain();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(q->scores.size(), 1u);
    EXPECT_EQ(q->scores[0].value, 900);
    EXPECT_EQ(q->scores[0].rank, 1);

    // The local player on a rival's score: both rank 1, the next one 3.
    sandbox.rivals = true;
    // Works in the same folder but on a board of its own, so the 900 above plays no part.
    LocalGameServices withRivals(dir.path.string(), sandbox, "Kit");
    withRivals.Activate();
    withRivals.Authenticate([](bool) {});
    for (int i = 0; i < 10; ++i) withRivals.Update();
    // 48200 is the top rival's score. A rank is one more than the number of higher scores, so
    // 36100, with two above it, gets 3.
    withRivals.ReportScore(48200, "tie", [](bool) {});
    auto t = withRivals.CreateLeaderboard("tie");
    // Asked for straight after the report with no update between, so the load has to take in a
    // report made just before it.
    withRivals.LoadScores(t, [](bool) {});
    for (int i = 0; i < 10; ++i) withRivals.Update();
    ASSERT_GE(t->scores.size(), 2u);
    EXPECT_EQ(t->scores[0].value, 48200);
    EXPECT_EQ(t->scores[1].value, 48200);
    EXPECT_EQ(t->scores[0].rank, 1);
    EXPECT_EQ(t->scores[1].rank, 1);
    EXPECT_EQ(t->scores[2].rank, 3);
}

TEST_F(Leaderboards, NothingCountsBeforeSignIn) {
    LocalGameServices s(dir.path.string(), sandbox, "Kit");
    // Both start true, so the checks pass only if each callback came and said false.
    bool reported = true, loaded = true;
    s.ReportScore(10, "lb", [&](bool ok) { reported = ok; });
    s.LoadScores(s.CreateLeaderboard("lb"), [&](bool ok) { loaded = ok; });
    for (int i = 0; i < 10; ++i) s.Update();
    EXPECT_FALSE(reported);
    EXPECT_FALSE(loaded);
}

}  // namespace
}  // namespace wp::test
