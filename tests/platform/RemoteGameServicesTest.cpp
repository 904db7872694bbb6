// The game-services client at the wire: what it does with the answers, the
// silences and the refusals a server may give. Its behaviour against the real
// server is in tests/server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "TempDir.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/services/Outbox.h"
#include "platform/services/OutboxAnalytics.h"
#include "platform/services/RemoteGameServices.h"
#include "support/WireServer.h"

namespace wp::test {
namespace {

using nlohmann::json;

// Healthy hands out kId and kToken. The other pair plays a second player on the leaderboard and,
// in the test of a forgotten install, the identity a new registration brings. One repeated letter
// for each value makes a mix-up plain in a failure message.
const std::string kId(32, 'a'), kToken(64, 'b'), kOtherId(32, 'c'), kOtherToken(64, 'd');

// Answers as the server does when all is well.
void Healthy(const httplib::Request& q, httplib::Response& r) {
    if (q.method == "POST" && q.path == "/v1/players")
        WireServer::Json(r, 201, json{{"id", kId}, {"token", kToken}}.dump());
    else if (q.path == "/v1/players/me")
        WireServer::Json(r, 200, json{{"id", kId}, {"name", json::parse(q.body)["name"]}}.dump());
    else if (q.path == "/v1/scores")
        WireServer::Json(r, 200, R"({"leaderboard":"lb","best":1,"duplicate":false})");
    else if (q.path == "/v1/events")
        WireServer::Json(r, 202, R"({"accepted":1})");
    else if (q.path == "/v1/leaderboards/lb")
        WireServer::Json(r, 200,
                         json{{"leaderboard", "lb"},
                              {"entries",
                               {{{"rank", 1}, {"id", kOtherId}, {"name", ""}, {"score", 900}},
                                {{"rank", 2}, {"id", kId}, {"name", "Kit"}, {"score", 500}}}}}
                             .dump());
    else
        WireServer::Json(r, 404, R"({"error":"unknown"})");
}

// Runs the client with its real HTTP library against a server in the test process. Start builds
// engine, outbox and client over the same data folder, so Stop followed by Start stands for a
// restart of the game, while folder, log and server last for the whole test. Tests wait by running
// frames until a condition holds, because the client does its work as the engine's frames go by.
struct Remote : ::testing::Test {
    TempDir dir;
    CaptureSink log;
    WireServer server;
    double clock = 1000;  // the client's retry clock, moved by the test
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Outbox> outbox;
    // Borrowed from Install in Start. It belongs to that engine, so it must not be used between
    // Stop and the next Start.
    RemoteGameServices* games = nullptr;

    // A test that needs other answers calls SetAnswer again; doing so before Start also covers the
    // registration.
    void SetUp() override { server.SetAnswer(Healthy); }

    // The timeout is a parameter so that a test of a silent server can give up after 300 ms
    // instead of three seconds.
    void Start(long totalTimeoutMs = 3000) {
        engine = std::make_unique<Engine>();
        outbox = std::make_unique<Outbox>(dir.File(Outbox::kFileName));
        RemoteGameServices::Options o;
        o.baseAddress = server.Address();
        o.dataDir = dir.Path().string();
        o.playerName = "Kit";
        // The lambda reads the fixture's member at each call, so adding seconds to clock makes a
        // retry due without any real waiting.
        o.clock = [this] { return clock; };
        auto http =
            std::make_unique<CurlHttpClient>(CurlHttpClient::Options{1000, totalTimeoutMs, 64 * 1024});
        games = &RemoteGameServices::Install(*engine, o, *outbox, std::move(http));
        engine->Awaken();
        games->Activate();
    }
    void Stop() {
        engine.reset();
        outbox.reset();
    }

    // Frames until `done`, as the game plays them, for at most a few seconds of wall time.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 5) {
        // Wall time bounds the wait, since the retry clock stands still unless a test moves it. An
        // exchange that never finishes therefore ends as false and not as a hang.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine->Frame(1.0f / 60.0f);
            // The short sleep leaves the server's threads time to work instead of spinning through
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more after the loop, so a condition met by the very last frame still counts.
        return done();
    }
    void Frames(double seconds) {
        // A condition that never holds turns the wait into a fixed stretch of frames, for letting
        // an answer arrive or showing that nothing more is sent.
        FramesUntil([] { return false; }, seconds);
    }

    bool SignIn() {
        bool answered = false, success = false;
        games->Authenticate([&](bool ok) { answered = true, success = ok; });
        // A callback that does not come within the time limit counts as a failed sign-in, the same
        // as one that reports false.
        return FramesUntil([&] { return answered; }) && success;
    }
    void Report(std::int64_t value, const std::string& board = "lb") {
        // The callback's result is ignored: the tests judge a score by the outbox and by the
        // requests the server saw.
        games->ReportScore(value, board, [](bool) {});
    }
    // The load's answer: whether it succeeded, and the query it filled.
    std::pair<bool, std::shared_ptr<gameservices::Leaderboard>> Load(const std::string& board = "lb") {
        auto q = games->CreateLeaderboard(board);
        // Empty until the callback runs, which is how the wait tells a failed load from one still
        // under way. A load that never answers is returned as false too.
        std::optional<bool> ok;
        games->LoadScores(q, [&](bool success) { ok = success; });
        FramesUntil([&] { return ok.has_value(); });
        return {ok.value_or(false), q};
    }
    // Gives one id for each post the server received, including those it turned down, so a retry
    // shows up as a repeated id.
    std::vector<std::string> Submissions() const {
        std::vector<std::string> ids;
        for (auto& s : server.Requests("POST", "/v1/scores"))
            ids.push_back(json::parse(s.body)["submission"]);
        return ids;
    }
};

TEST_F(Remote, RegistersOnceKeepsTheTokenPrivateAndSendsTheNameAndScores) {
    Start();
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(games->LocalUserId(), kId);
    Report(500);
    ASSERT_TRUE(FramesUntil([&] { return outbox->PendingScores() == 0 && games->Registered(); }));
    // Name and score travel as separate requests, so the empty outbox above says nothing about
    // whether the name has gone out yet.
    ASSERT_TRUE(FramesUntil([&] { return !server.Requests("PUT", "/v1/players/me").empty(); }));
    auto score = server.Requests("POST", "/v1/scores");
    ASSERT_EQ(score.size(), 1u);
    EXPECT_EQ(score[0].authorization, "Bearer " + kToken);
    EXPECT_EQ(json::parse(score[0].body)["value"], 500);
    EXPECT_EQ(json::parse(server.Requests("PUT", "/v1/players/me")[0].body)["name"], "Kit");

    struct stat st {};
    ASSERT_EQ(::stat(dir.File("player.json").c_str(), &st), 0);
    // The mask drops the file type bits; 0600 lets the owner read and write and gives group and
    // others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file holds the token";
    json player = json::parse(ReadFile(dir.File("player.json")));
    EXPECT_EQ(player["id"], kId);
    EXPECT_EQ(player["token"], kToken);
    // The wait above ended when the server received the name, not when the client had the answer.
    // These frames let the answer arrive, so that the second start can know the name is already
    // there.
    Frames(0.2);
    Stop();

    Start();
    ASSERT_TRUE(SignIn());
    Report(400);  // below the best already sent: nothing to send
    // Nothing can be waited for when nothing should be sent, so the frames simply run long enough
    // for an unwanted request to show.
    Frames(0.3);
    EXPECT_EQ(server.Requests("POST", "/v1/players").size(), 1u) << "the second start signs in from the file";
    EXPECT_EQ(server.Requests("PUT", "/v1/players/me").size(), 1u) << "the name is already the server's";
    EXPECT_EQ(server.Requests("POST", "/v1/scores").size(), 1u);
    EXPECT_FALSE(log.Contains(kToken)) << "the token never reaches the log";
}

// Anything but a leaderboard from a server that answers is "offline": the
// list holds the player's own best. A refusal is a failed load.
TEST_F(Remote, LoadsWithoutAGoodAnswerShowTheOwnBest) {
    // Here ok is what the load's callback reports and offline the flag on the query. A load
    // answered from the player's own best is a success that is offline; a refusal is neither.
    struct Case {
        const char* what;
        WireServer::Answer answer;
        bool ok, offline;
    };
    const Case cases[] = {
        {"garbage", [](auto&, auto& r) { r.set_content("<html>hello", "text/html"); }, true, true},
        {"not a leaderboard", [](auto&, auto& r) { WireServer::Json(r, 200, R"({"entries":7})"); }, true,
         true},
        {"server error", [](auto&, auto& r) { WireServer::Json(r, 503, R"({"error":"redis"})"); }, true,
         true},
        {"silence",
         [](auto&, auto& r) {
             // 800 ms outlasts the total timeout of 300 ms given to Start below, so the client
             // gives up before this answer is sent.
             std::this_thread::sleep_for(std::chrono::milliseconds(800));
             WireServer::Json(r, 200, "{}");
         },
         true, true},
        {"unknown board", [](auto&, auto& r) { WireServer::Json(r, 404, R"({"error":"no such board"})"); },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(300);
        ASSERT_TRUE(SignIn());
        // The first round records 700 as the best. Later rounds start on the same folder, where
        // 700 is already stored, so the offline list shows the same value in each case.
        Report(700);
        server.SetAnswer([&](const httplib::Request& q, httplib::Response& r) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Scores, names and registration keep their healthy answers, which leaves the
            // load as the one thing that goes wrong.
            if (q.path.rfind("/v1/leaderboards/", 0) == 0)
                c.answer(q, r);
            else
                Healthy(q, r);
        });
        auto [ok, q] = Load();
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(q->offline, c.offline);
        if (c.offline) {
            ASSERT_EQ(q->scores.size(), 1u);
            EXPECT_EQ(q->scores[0].userID, games->LocalUserId());
            EXPECT_EQ(q->scores[0].value, 700);
        }
        server.SetAnswer(Healthy);
        auto [again, online] = Load();
        EXPECT_TRUE(again);
        EXPECT_FALSE(online->offline) << "the server answering again ends the offline state";
        // Two rows are the server's fixed list from Healthy; the offline list had one.
        EXPECT_EQ(online->scores.size(), 2u);
        Stop();
    }
}

TEST_F(Remote, NamesComeWithTheLeaderboardAndADefaultForPlayersWithout) {
    Start();
    ASSERT_TRUE(SignIn());
    // The load has to come first, because its entries carry the names that LoadUsers then answers
    // with.
    auto [ok, q] = Load();
    ASSERT_TRUE(ok);
    gameservices::Profiles users;
    bool answered = false;
    games->LoadUsers({kOtherId, kId},
                     [&](gameservices::Profiles p) { users = std::move(p), answered = true; });
    ASSERT_TRUE(FramesUntil([&] { return answered; }));
    ASSERT_EQ(users.size(), 2u);
    // This player's name on the board is empty, so a default is built from four characters of the
    // id: 32 times c gives Player cccc.
    EXPECT_EQ(users[0]->UserName(), "Player cccc");
    EXPECT_EQ(users[1]->UserName(), "Kit");
    ASSERT_TRUE(users[1]->GetImage());
    EXPECT_EQ(users[1]->GetImage()->name, "avatar_" + kId) << "the picture is drawn from the id";
    EXPECT_TRUE(server.Requests("GET", "/v1/players").empty()) << "the leaderboard already named everyone";
}

// The desktop loop rests until the engine's next wake, a quarter second at
// most: while an answer is on its way it must rest no longer than a frame, so
// the answer is handled a frame or so after it comes, and then rest again.
TEST_F(Remote, AnAnswerOnItsWayKeepsTheIdleLoopAwake) {
    constexpr double kFrame = 1.0 / 60, kLongRest = 0.25;
    Start();
    ASSERT_TRUE(SignIn());
    // Atomic because the server's handler sets it on another thread while the loop below reads it.
    std::atomic<bool> arrived{false};
    server.SetAnswer([&](const httplib::Request& q, httplib::Response& r) {
        Healthy(q, r);
        if (q.path.rfind("/v1/leaderboards/", 0) != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // longer than a rest
        // Raised just before the handler returns, so the frames counted from here also cover the
        // time it takes to send the answer.
        arrived = true;
    });
    double rest = kFrame;
    // Stands in for the desktop loop: sleep for the current rest, run a frame that long, then take
    // the next rest from NextWake, held between one frame and a quarter second.
    auto loopFrame = [&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        engine->Frame(static_cast<float>(rest));
        rest = std::clamp(engine->NextWake() - engine->Time(), kFrame, kLongRest);
    };
    // Exact equality is sound here, because clamp returns its upper bound unchanged when the next
    // wake lies further off.
    auto rested = [&] { return rest == kLongRest; };
    for (int i = 0; i < 120 && !rested(); ++i) loopFrame();  // the name and whatever else sign-in sends
    ASSERT_TRUE(rested()) << "with nothing on its way the loop rests";

    bool loaded = false;
    games->LoadScores(games->CreateLeaderboard("lb"), [&](bool) { loaded = true; });
    // The load was asked for between frames, so the rest has to be worked out anew. The quarter
    // second left from the quiet loop would otherwise be counted as sleeping through the answer.
    rest = std::clamp(engine->NextWake() - engine->Time(), kFrame, kLongRest);  // as after a frame
    double longestRest = 0;
    int framesAfterArrival = 0;
    // 600 frames of a sixtieth of a second allow ten seconds before the load is taken as lost.
    for (int i = 0; i < 600 && !loaded; ++i) {
        longestRest = std::max(longestRest, rest);
        // Adds 1 for each frame begun after the answer left the handler and 0 before that.
        framesAfterArrival += arrived;
        loopFrame();
    }
    ASSERT_TRUE(loaded);
    EXPECT_EQ(longestRest, kFrame) << "the loop slept while the answer was on its way";
    EXPECT_LE(framesAfterArrival, 3);
    for (int i = 0; i < 3; ++i) loopFrame();
    EXPECT_TRUE(rested()) << "nothing on its way: the loop rests again";
}

// A submission keeps its id through every retry, 429 and 503 are waited out,
// and the score leaves the outbox only when the server took it.
TEST_F(Remote, RetriesKeepTheSubmissionIdAndHonourRetryAfter) {
    Start();
    ASSERT_TRUE(SignIn());
    int tries = 0;
    server.SetAnswer([&](const httplib::Request& q, httplib::Response& r) {
        // Anything but a score gets its healthy answer and is not counted, so tries numbers the
        // score posts alone.
        if (q.path != "/v1/scores") return Healthy(q, r);
        ++tries;
        if (tries == 1) {
            r.set_header("Retry-After", "30");
            WireServer::Json(r, 429, R"({"error":"slow down"})");
        } else if (tries == 2) {
            WireServer::Json(r, 503, R"({"error":"redis"})");
        } else {
            Healthy(q, r);
        }
    });
    Report(1200);
    ASSERT_TRUE(FramesUntil([&] { return Submissions().size() == 1; }));
    Frames(0.2);  // the answer reaches the client at this clock's time
    // The retry clock has not moved since the answer came, so the full 30 seconds remain however
    // many frames have run.
    EXPECT_NEAR(engine->NextWake() - engine->Time(), 30, 1e-6) << "the idle loop wakes for the retry";
    // 29 of the 30 seconds are too few; the 2 added below make 31 and let the second try go.
    clock += 29;
    Frames(0.3);
    EXPECT_EQ(Submissions().size(), 1u) << "Retry-After: 30 holds the score back";
    clock += 2;
    ASSERT_TRUE(FramesUntil([&] { return Submissions().size() == 2; }));
    Frames(0.2);
    clock += 3;  // past the doubled backoff with its spread
    ASSERT_TRUE(FramesUntil([&] { return outbox->PendingScores() == 0; }));
    auto ids = Submissions();
    // Three posts: the one answered 429, the one answered 503 and the one accepted.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[1], ids[2]);
}

TEST_F(Remote, ARefusedScoreIsDroppedWithALineAndTheNextGoes) {
    Start();
    ASSERT_TRUE(SignIn());
    server.SetAnswer([](const httplib::Request& q, httplib::Response& r) {
        if (q.path == "/v1/scores" && json::parse(q.body)["leaderboard"] == "gone")
            return WireServer::Json(r, 404, R"({"error":"unknown leaderboard"})");
        Healthy(q, r);
    });
    // The score to be refused goes in first, to show that it does not hold up the one behind it.
    Report(10, "gone");
    Report(20, "lb");
    ASSERT_TRUE(FramesUntil([&] { return outbox->PendingScores() == 0; }));
    // Two posts for two scores mean that the refused one was not tried again.
    EXPECT_EQ(Submissions().size(), 2u);
    EXPECT_TRUE(log.Contains("the server refused a score (HTTP/1.1 404 Not Found: unknown leaderboard)"));
}

// The server forgot the install (its data was lost): register again and send
// the bests anew under the new player.
TEST_F(Remote, AnUnknownTokenRegistersAgainAndResendsTheBests) {
    Start();
    ASSERT_TRUE(SignIn());
    Report(800);
    ASSERT_TRUE(FramesUntil([&] { return outbox->PendingScores() == 0; }));
    // While this is set, scores are answered 401. The new registration clears it, as a server
    // would that now knows the player again.
    bool forgotten = true;
    server.SetAnswer([&](const httplib::Request& q, httplib::Response& r) {
        if (q.method == "POST" && q.path == "/v1/players") {
            forgotten = false;
            return WireServer::Json(r, 201, json{{"id", kOtherId}, {"token", kOtherToken}}.dump());
        }
        if (forgotten && q.path == "/v1/scores")
            return WireServer::Json(r, 401, R"({"error":"unknown token"})");
        Healthy(q, r);
    });
    Report(900);
    // The new id arrives before the score has been sent again, so both conditions must hold before
    // the requests are looked at.
    ASSERT_TRUE(
        FramesUntil([&] { return games->LocalUserId() == kOtherId && outbox->PendingScores() == 0; }));
    auto scores = server.Requests("POST", "/v1/scores");
    // At least three: 800 accepted, 900 turned away with 401, and 900 once more under the new
    // token. The checks below look at the last one.
    ASSERT_GE(scores.size(), 3u);
    EXPECT_EQ(scores.back().authorization, "Bearer " + kOtherToken);
    EXPECT_EQ(json::parse(scores.back().body)["value"], 900);
    EXPECT_EQ(json::parse(ReadFile(dir.File("player.json")))["token"], kOtherToken);
}

// No server at the first start: the player plays on signed in, the score
// waits; the server coming up takes the registration, the name and the score.
TEST_F(Remote, ThePlayerSignsInOfflineAndRegistersWhenTheServerAnswers) {
    // While false, every request gets a 503, the registration included, so the client has no id
    // from the server.
    bool up = false;
    server.SetAnswer([&](const httplib::Request& q, httplib::Response& r) {
        if (!up) return WireServer::Json(r, 503, R"({"error":"starting"})");
        Healthy(q, r);
    });
    Start();
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(games->LocalUserId(), RemoteGameServices::kUnregisteredId);
    Report(300);
    auto [ok, q] = Load();
    EXPECT_TRUE(ok && q->offline);
    ASSERT_EQ(q->scores.size(), 1u);
    EXPECT_EQ(q->scores[0].userID, RemoteGameServices::kUnregisteredId);
    up = true;
    // The failed registration is waiting for its retry; five seconds on the client's clock make it
    // due.
    clock += 5;
    ASSERT_TRUE(FramesUntil([&] { return outbox->PendingScores() == 0; }));
    EXPECT_EQ(games->LocalUserId(), kId);
    // One registration was answered 503 and one was taken. The score and the load made in between
    // did not set off further attempts.
    EXPECT_EQ(server.Requests("POST", "/v1/players").size(), 2u);
}

TEST_F(Remote, EventsGoInBatchesOnlyOnceTheServerTookThem) {
    Start();
    ASSERT_TRUE(SignIn());
    // OutboxAnalytics needs another Analytics to work with. This one does nothing, so what the
    // test sees comes from the outbox and the server alone.
    struct NoCheck : Analytics {
        void CheckDependencies(CheckCallback) override {}
        void LogEvent(std::string_view) override {}
    } check;
    OutboxAnalytics analytics(check, *outbox);
    bool down = true;
    server.SetAnswer([&](const httplib::Request& q, httplib::Response& r) {
        if (down && q.path == "/v1/events") return WireServer::Json(r, 503, "{}");
        Healthy(q, r);
    });
    // 150 events are more than one batch of 100 holds, so a full batch and a rest of 50 have to
    // follow each other.
    for (int i = 0; i < 150; ++i) analytics.LogEvent("Zindle_level_" + std::to_string(i));
    ASSERT_TRUE(FramesUntil([&] { return !server.Requests("POST", "/v1/events").empty(); }));
    Frames(0.2);
    EXPECT_EQ(outbox->PendingEvents(), 150) << "a batch the server did not take stays";
    down = false;
    clock += 5;
    ASSERT_TRUE(FramesUntil([&] { return outbox->PendingEvents() == 0; }));
    auto sent = server.Requests("POST", "/v1/events");
    // The first post is the batch answered 503; the second and third carry the 100 and the 50
    // events the server took, which is why the checks read entries 1 and 2.
    ASSERT_EQ(sent.size(), 3u);
    auto first = json::parse(sent[1].body)["events"], second = json::parse(sent[2].body)["events"];
    EXPECT_EQ(first.size(), 100u);
    EXPECT_EQ(second.size(), 50u);
    EXPECT_EQ(first[0]["name"], "Zindle_level_0");
    EXPECT_EQ(second[49]["name"], "Zindle_level_149");
    EXPECT_GT(first[0]["time"].get<double>(), 1.7e9) << "unix seconds";
}

}  // namespace
}  // namespace wp::test

namespace wp::test {
namespace {

// Five events too many push out the five oldest, e0 to e4, so e5 comes first. The count is taken
// from an outbox opened anew on the same file, which shows that the limit holds for what is stored
// and not just in memory.
TEST(Outbox, KeepsTheNewestEventsWhenTheServerStaysAway) {
    TempDir dir;
    CaptureSink log;
    {
        Outbox outbox(dir.File(Outbox::kFileName));
        for (int i = 0; i < Outbox::kMaxEvents + 5; ++i)
            ASSERT_TRUE(outbox.AddEvent(i, "e" + std::to_string(i)));
    }
    Outbox reopened(dir.File(Outbox::kFileName));
    EXPECT_EQ(reopened.PendingEvents(), Outbox::kMaxEvents);
    EXPECT_EQ(reopened.NextEvents(1).at(0).name, "e5");
    EXPECT_TRUE(log.Contains("old analytics events dropped"));
}

}  // namespace
}  // namespace wp::test
