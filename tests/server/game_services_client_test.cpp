// The game-services client against the real whiskerpop-server on a private
// Redis: the outbox across an outage and a restart, a retry whose answer was
// lost, and the leaderboard panel of a whole game going offline and back.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/Services.h"
#include "engine/Element.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "home/GooglePlayLeaderboad.h"
#include "home/RankItem.h"
#include "home/UIHome.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/sdl/AssetDir.h"
#include "platform/services/Outbox.h"
#include "platform/services/RemoteGameServices.h"
#include "support/GameHarness.h"
#include "support/GameServer.h"
#include "support/WireServer.h"

namespace wp::test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Each server start in these tests gets this same key, so a restarted server is set up like the
// one it replaces.
const std::string kKey = "client-test-key-0123456789abcdef";
const std::string kScoreBoard = "wp_leaderboard_score", kTimeBoard = "wp_leaderboard_time";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `frame` about once a millisecond of real time until `done` holds or `seconds` have passed.
// Real time is needed because the answers come from another process. The condition is checked
// before the first frame, and once more at the end, so one met by the last frame still counts. A
// `done` that stays false turns this into a plain timed run, which is how Client::Frames uses it.
bool WallUntil(const std::function<void()>& frame, const std::function<bool()>& done, double seconds = 8) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < end) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// A private Redis and one server on it; the server can go away and come back
// on the same port, as after a crash.
struct WithServer : ::testing::Test {
    // The order of these members matters: they are destroyed from the bottom up, so the server
    // stops before its Redis, and both stop before the folders they write to are removed.
    ScratchFolder folder{"client_server_test"};
    ScratchFolder dataFolder{"client_data"};
    RedisNode redis{folder.Path() / "redis"};
    std::unique_ptr<ServerNode> server;
    // The port is 0 until the first start has chosen one, and is kept from then on, also while no
    // server runs. `starts` numbers the folders: server1, server2 and so on.
    int port = 0, starts = 0;
    CaptureSink log;

    void SetUp() override {
        if (!RedisNode::Available() || !ServerNode::Available())
            GTEST_SKIP() << "redis-server or the server missing";
        ASSERT_TRUE(redis.Start());
        ASSERT_TRUE(StartServer());
    }
    // The first call passes no --listen and reads the port back from the server. Later calls ask
    // for that same port, so a client or settings file made with an earlier Address() reaches the
    // new server without being told.
    bool StartServer() {
        // A folder per start: its log must not hold the last one's "listening" line.
        server = std::make_unique<ServerNode>(folder.Path() / ("server" + std::to_string(++starts)));
        std::vector<std::string> args = {"--redis", redis.Address()};
        if (port) args.insert(args.end(), {"--listen", "127.0.0.1:" + std::to_string(port)});
        if (!server->Start(kKey, args)) return false;
        port = server->Port();
        return true;
    }
    // Prints only after a failure. The board is asked for before the server's output, so that
    // request can show up there too. With the server stopped, Get gives a null value and the board
    // line reads "null".
    void TearDown() override {
        if (!HasFailure()) return;
        for (auto& l : log.lines) std::fprintf(stderr, "log: %s\n", l.text.c_str());
        std::fprintf(stderr, "board: %s\n",
                     Get("/v1/leaderboards/wp_leaderboard_score?top=100").dump().c_str());
        if (server) std::fprintf(stderr, "server: %s\n", server->Output().c_str());
    }
    // Only the server process goes. Redis and the port number stay, so the next StartServer finds
    // the scores stored so far.
    void StopServer() { server.reset(); }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

    // What the server holds, asked the way any client would.
    json Get(const std::string& path) const {
        httplib::Client c("127.0.0.1", port);
        auto r = c.Get(path.c_str());
        // No answer or a status other than 200 gives a null value. A body that is not JSON gives a
        // discarded value instead of an exception.
        return r && r->status == 200 ? json::parse(r->body, nullptr, false) : json();
    }
    // Gathers every entry with this id instead of stopping at the first, so a player listed twice
    // shows as a size of 2, which the tests' checks for a size of 1 would catch.
    std::vector<json> EntriesOf(const std::string& board, const std::string& id) const {
        std::vector<json> mine;
        const json answer = Get("/v1/leaderboards/" + board + "?top=100");
        for (auto& e : answer["entries"])
            if (e["id"] == id) mine.push_back(e);
        return mine;
    }
};

// The client alone, on an engine of its own, with the retry clock in the test's hands.
struct Client {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::unique_ptr<Outbox> outbox;
    // Points at the object that Install returned. It is not owned here and must not be used once
    // the engine is gone.
    RemoteGameServices* games = nullptr;
    // Stands still until a test adds to it, so the waits between retries pass only when a test
    // says so, however long the frames take in real time.
    double clock = 0;

    Client(const std::string& dataDir, const std::string& address) {
        // The queue's file lies in the data folder, so a second Client on the same folder takes up
        // what the first one left.
        outbox = std::make_unique<Outbox>(dataDir + "/" + Outbox::kFileName);
        RemoteGameServices::Options o;
        o.baseAddress = address;
        o.dataDir = dataDir;
        o.playerName = "Kit";
        // The callback keeps `this`, so a Client must stay where it was built. The declared
        // destructor and the unique_ptr members already rule out copies and moves.
        o.clock = [this] { return clock; };
        games = &RemoteGameServices::Install(
            *engine, o, *outbox,
            std::make_unique<CurlHttpClient>(CurlHttpClient::Options{1000, 3000, 1 << 16}));
        engine->Awaken();
        games->SetDebugLogEnabled(true);
        games->Activate();
    }
    // The engine has to go first, because the services installed on it were given a reference to
    // the outbox. Left to themselves the members would be destroyed in reverse order, outbox
    // before engine.
    ~Client() {
        engine.reset();
        outbox.reset();
    }
    // Each pass advances the game by a fixed 1/60 second whatever the real time, so game time can
    // run faster than the wall clock.
    bool Until(const std::function<bool()>& done) {
        return WallUntil([this] { engine->Frame(1.0f / 60.0f); }, done);
    }
    void Frames(double seconds) {
        WallUntil([this] { engine->Frame(1.0f / 60.0f); }, [] { return false; }, seconds);
    }
    // True means that an answer came, not that it was yes: the value passed to the callback is
    // ignored. The restart test relies on this when it signs in with no server running.
    bool SignIn() {
        bool answered = false;
        games->Authenticate([&](bool) { answered = true; });
        return Until([&] { return answered; });
    }
    // The result callback is left empty. The tests judge a report by the outbox count and by what
    // the server holds.
    void Report(std::int64_t value, const std::string& board) {
        games->ReportScore(value, board, [](bool) {});
    }
};

TEST_F(WithServer, QueuedScoresOutliveAnOutageAndARestartAndLandOnce) {
    std::string id;
    {
        Client run(dataFolder.Path().string(), Address());
        ASSERT_TRUE(run.SignIn());
        id = run.games->LocalUserId();
        run.Report(1000, kScoreBoard);
        // An empty outbox means the 1000 has been dealt with before the server goes, so the two
        // pending scores counted below are the two reported afterwards.
        ASSERT_TRUE(run.Until([&] { return run.outbox->PendingScores() == 0; }));

        StopServer();
        run.Report(2000, kScoreBoard);
        run.Report(3000, kTimeBoard);
        run.clock += 100;
        run.Frames(0.3);  // no server: nothing can leave
        EXPECT_EQ(run.outbox->PendingScores(), 2);

        auto query = run.games->CreateLeaderboard(kScoreBoard);
        bool loaded = false;
        // `loaded` takes the value of `ok`, so a load that reports failure leads to a timeout
        // here. The offline answer must therefore count as a success, marked only by
        // query->offline.
        run.games->LoadScores(query, [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(run.Until([&] { return loaded; }));
        EXPECT_TRUE(query->offline);
        // The player's own best is the single entry: 2000 beats the earlier 1000, and the 3000
        // went to the other board.
        ASSERT_EQ(query->scores.size(), 1u);
        EXPECT_EQ(query->scores[0].value, 2000);
    }
    // The first Client ended with the block above, so its outbox is closed before this one opens
    // the same file. Address() still gives the old port although nothing listens there yet.
    Client again(dataFolder.Path().string(), Address());
    ASSERT_TRUE(again.SignIn());
    EXPECT_EQ(again.games->LocalUserId(), id) << "the same install, from its file";
    again.Frames(0.3);  // its first try meets no server
    EXPECT_EQ(again.outbox->PendingScores(), 2) << "the queue is on the disk";
    ASSERT_TRUE(StartServer());
    again.clock += 120;  // past any backoff
    ASSERT_TRUE(again.Until([&] { return again.outbox->PendingScores() == 0; }));

    // Three scores were reported in all. The score board keeps the better of 1000 and 2000 as one
    // entry, and the time board has the 3000.
    auto score = EntriesOf(kScoreBoard, id), time = EntriesOf(kTimeBoard, id);
    ASSERT_EQ(score.size(), 1u);
    EXPECT_EQ(score[0]["score"], 2000);
    EXPECT_EQ(score[0]["name"], "Kit");
    ASSERT_EQ(time.size(), 1u);
    EXPECT_EQ(time[0]["score"], 3000);
}

// The server took the score but its answer never came back: the client sends
// it again under the same submission id, and the server counts it once.
TEST_F(WithServer, ARetryOfAScoreWhoseAnswerWasLostCountsOnce) {
    WireServer proxy;
    // Guards `answers` and `scores`, which the proxy's handler changes while the test body runs
    // its frames.
    std::mutex m;
    std::vector<json> answers;  // the server's own answers to the scores
    int scores = 0;
    proxy.SetAnswer([&](const httplib::Request& q, httplib::Response& r) {
        httplib::Client upstream("127.0.0.1", port);
        httplib::Headers headers;
        if (q.has_header("Authorization"))
            headers.emplace("Authorization", q.get_header_value("Authorization"));
        // q.path holds no query string, so it is rebuilt from the parsed parameters. Without it, a
        // request such as one with ?top=100 would reach the server stripped of its limit.
        auto target = q.path + (q.params.empty() ? "" : "?" + httplib::detail::params_to_query_str(q.params));
        auto a = q.method == "GET"   ? upstream.Get(target.c_str(), headers)
                 : q.method == "PUT" ? upstream.Put(target.c_str(), headers, q.body, "application/json")
                                     : upstream.Post(target.c_str(), headers, q.body, "application/json");
        if (!a) return WireServer::Json(r, 502, "{}");
        bool lose = false;
        // The request has already been passed on, so the server has acted on it by now. The
        // counter makes only the first score lose its answer: at 1 the client gets a 503, and from
        // 2 on it gets the server's own reply.
        if (q.path == "/v1/scores") {
            std::lock_guard lock(m);
            answers.push_back(json::parse(a->body, nullptr, false));
            lose = ++scores == 1;
        }
        if (lose) return WireServer::Json(r, 503, R"({"error":"gateway lost the answer"})");
        WireServer::Json(r, a->status, a->body);
    });

    Client run(dataFolder.Path().string(), proxy.Address());
    ASSERT_TRUE(run.SignIn());
    run.Report(4200, kScoreBoard);
    ASSERT_TRUE(run.Until([&] { return proxy.Requests("POST", "/v1/scores").size() == 1; }));
    run.Frames(0.3);  // the lost answer reaches the client now
    // The clock has stood at 0 so far. Moving it on lets the retry come due.
    run.clock += 5;
    ASSERT_TRUE(run.Until([&] { return run.outbox->PendingScores() == 0; }));

    auto sent = proxy.Requests("POST", "/v1/scores");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(json::parse(sent[0].body)["submission"], json::parse(sent[1].body)["submission"]);
    std::lock_guard lock(m);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["duplicate"], false);
    EXPECT_EQ(answers[1]["duplicate"], true) << "the server knew the retry";
    auto mine = EntriesOf(kScoreBoard, run.games->LocalUserId());
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["score"], 4200);
}

// The whole game, wired by the app from a settings file naming the server:
// the panel shows the world's players, then, with the server gone, says it is
// offline and shows the player's own best, then the world again.
TEST_F(WithServer, ThePanelShowsRealPlayersThenItsOfflineStateThenPlayersAgain) {
    // The two scores lie on either side of the 30000 set for the local player below, so the right
    // order puts that player in the middle row.
    for (auto [name, value] : {std::pair{"Ada", 40000}, std::pair{"Bo", 20000}}) {
        httplib::Client c("127.0.0.1", port);
        auto reg = json::parse(c.Post("/v1/players", "{}", "application/json")->body);
        httplib::Headers auth = {{"Authorization", "Bearer " + reg["token"].get<std::string>()}};
        c.Put("/v1/players/me", auth, json{{"name", name}}.dump(), "application/json");
        c.Post("/v1/scores", auth,
               json{{"leaderboard", kScoreBoard}, {"value", value}, {"submission", std::string("s-") + name}}
                   .dump(),
               "application/json");
    }
    json settings = json::parse(ReadFile(FindAssetDir() + "/settings.json"));
    settings["services_base_address"] = settings["config_base_address"] = Address();
    settings["player_name"] = "Kit";
    const std::string settingsFile = (dataFolder.Path() / "settings.json").string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Services is given its path.
    std::ofstream(settingsFile) << settings.dump();

    GooglePlayLeaderboad::leadersScore.clear();  // the lists outlive any one game
    GooglePlayLeaderboad::leadersTime.clear();
    GameHarness::Options o;
    o.screen = 0;
    o.load = false;
    auto harness = std::make_unique<GameHarness>(o);
    auto services = std::make_unique<Services>(
        harness->GetEngine(),
        Services::Paths{dataFolder.Path().string() + "/", FindAssetDir(), settingsFile, {}});
    PreferenceStore::SetInt("HIGHSCORE", 30000);
    PreferenceStore::SetInt("HIGHSCORETIME", 0);
    auto frame = [&] { harness->Frame(); };
    // Looked up again on every call, so no pointer to the home screen is kept across the
    // LoadScreen in openPanel.
    auto home = [&] { return harness->GetEngine().FindByName("HomeUI")->GetComponent<UIHome>(); };
    auto rows = [&] {
        std::vector<std::string> shown;
        for (RankItem* row : home()->rankScore)
            if (row->GetElement().ActiveSelf())
                shown.push_back(row->txtNameUse->GetText()->text + " " + row->txtScoreUse->GetText()->text);
        return shown;
    };
    // Reloads the home screen, waits for the expected list and only then clicks the rank button,
    // so the panel opens on finished data. The wait needs the entry count, the offline flag and a
    // profile on every entry. Returns whether the offline label is showing.
    auto openPanel = [&](std::size_t entries, bool offline) {
        harness->LoadScreen(0);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // bool.
        EXPECT_TRUE(WallUntil(
            frame,
            [&] {
                auto& list = GooglePlayLeaderboad::leadersScore;
                return list.size() == entries && GooglePlayLeaderboad::offlineScore == offline &&
                       std::all_of(list.begin(), list.end(), [](auto& e) { return e.profile != nullptr; });
            }))
            << "entries " << entries << (offline ? " offline" : " online");
        harness->Click("OnClickButtonRank");
        return home()->txtOffline->ActiveSelf();
    };

    EXPECT_FALSE(openPanel(3, false));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Ada 40000", "Kit (YOU) 30000", "Bo 20000"}));

    StopServer();
    EXPECT_TRUE(openPanel(1, true)) << "the panel says it is offline";
    EXPECT_EQ(rows(), (std::vector<std::string>{"Kit (YOU) 30000"}));

    ASSERT_TRUE(StartServer());
    EXPECT_FALSE(openPanel(3, false));
    EXPECT_EQ(rows().size(), 3u);
    // The harness goes before the services set up on its engine, as the engine goes before the
    // outbox in ~Client. Leaving both to the end of the scope would reverse that.
    harness.reset();
    services.reset();
}

}  // namespace
}  // namespace wp::test
