// The frames of the home screen with the game server's package active: the
// sign-in (a registration on the first start), both bests reported and both
// leaderboards and their names loaded, from a real whiskerpop-server on a
// private Redis, every frame from the screen's load until all of it has been
// answered. Beside it, the floor: the same frames with the local package.
//   max_frame_ms        the slowest frame, against budget_ms (60 frames a second)
//   steady_allocs       calls of operator new per frame in which no answer arrived
//   answer_allocs       the same, summed over the frames that took an answer in
//                       (reading it: JSON, the lists), per home start
//   http_allocs         what the HTTP client itself allocated, per home start
//   frames              frames until everything was answered
// WP_ALLOC_TRACE=1 prints the call stack of each counted allocation of a steady frame.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "AllocCounter.h"
#include "BenchGame.h"
#include "content/HomeScreen.h"
#include "engine/PreferenceStore.h"
#include "home/GooglePlayLeaderboad.h"
#include "persistence/StringData.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/Outbox.h"
#include "platform/services/RemoteGameServices.h"
#include "support/GameServer.h"

namespace {

using namespace wp;
using namespace wp::bench;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1000.0 / 60.0;

// The game's HTTP client, with what it allocates counted apart.
class CountedHttp : public HttpClient {
  public:
    long allocations = 0;
    std::unique_ptr<HttpRequest> Get(const std::string& url) override {
        Mark mark(*this);
        return inner_.Get(url);
    }
    std::unique_ptr<HttpRequest> Send(const HttpCall& call) override {
        Mark mark(*this);
        return inner_.Send(call);
    }
    void Poll() override {
        Mark mark(*this);
        inner_.Poll();
    }
    int InFlight() const { return inner_.InFlight(); }

  private:
    struct Mark {
        CountedHttp& http;
        long before = Allocations();
        explicit Mark(CountedHttp& h) : http(h) {}
        ~Mark() { http.allocations += Allocations() - before; }
    };
    CurlHttpClient inner_{CurlHttpClient::Options{3000, 8000, 256 * 1024}};
};

// Redis, the server and a board of 24 other players, once for the binary.
struct World {
    test::ScratchFolder folder{"bench_remote"};
    test::RedisNode redis{folder.Path() / "redis"};
    test::ServerNode server{folder.Path() / "server"};
    bool ok = false;
    World() {
        ok = test::RedisNode::Available() && test::ServerNode::Available() && redis.Start() &&
             server.Start("bench-key-0123456789abcdefghijklm", {"--redis", redis.Address()});
        if (!ok) return;
        httplib::Client c("127.0.0.1", server.Port());
        for (int i = 0; i < 24; ++i) {
            auto r = c.Post("/v1/players", "{}", "application/json");
            if (!r) continue;
            auto reg = nlohmann::json::parse(r->body);
            httplib::Headers auth = {{"Authorization", "Bearer " + reg["token"].get<std::string>()}};
            c.Put("/v1/players/me", auth, nlohmann::json{{"name", "Rival " + std::to_string(i)}}.dump(),
                  "application/json");
            for (const char* board : {"wp_leaderboard_score", "wp_leaderboard_time"})
                c.Post("/v1/scores", auth,
                       nlohmann::json{{"leaderboard", board},
                                      {"value", 1000 * (i + 1)},
                                      {"submission", "s" + std::to_string(i) + board}}
                           .dump(),
                       "application/json");
        }
    }
};

World& TheWorld() {
    static World world;
    return world;
}

struct Counts {
    double maxFrameMs = 0;
    long frames = 0, steadyFrames = 0, steadyAllocs = 0, eventFrames = 0, eventAllocs = 0;
};

// Loads the home screen and plays frames until both lists are filled with
// their pictures and `idle` holds for ten frames. A frame in which the package
// sent or handled something (`traffic` moved) or the leaderboard component
// took entries or pictures in is an event frame; every other frame is steady
// and should allocate nothing.
Counts HomeStart(BenchGame& game, const std::function<bool()>& idle, const std::function<long()>& traffic,
                 const std::function<long()>& httpAllocs) {
    Counts c;
    GooglePlayLeaderboad::leadersScore.clear();
    GooglePlayLeaderboad::leadersTime.clear();
    auto filled = [] {
        for (auto* list : {&GooglePlayLeaderboad::leadersScore, &GooglePlayLeaderboad::leadersTime})
            if (list->empty() || !std::all_of(list->begin(), list->end(), [](auto& e) { return e.profile; }))
                return false;
        return true;
    };
    // What the leaderboard component did with the answers: entries and pictures in.
    auto lists = [] {
        long n = 0;
        for (auto* list : {&GooglePlayLeaderboad::leadersScore, &GooglePlayLeaderboad::leadersTime})
            for (auto& e : *list) n += e.profile ? 1001 : 1;
        return n;
    };
    game.GetEngine().LoadScreenNow(0);
    game.Frame();  // the screen's own first frame builds it: not the package's cost
    const auto end = Clock::now() + std::chrono::seconds(10);
    for (int settled = 0; settled < 10 && Clock::now() < end; ++c.frames) {
        const long traffic0 = traffic() + lists(), http0 = httpAllocs(), all0 = Allocations();
        tracing = true;
        auto t0 = Clock::now();
        game.Frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        tracing = false;
        const long outside = (Allocations() - all0) - (httpAllocs() - http0);
        c.maxFrameMs = std::max(c.maxFrameMs, ms);
        if (std::getenv("WP_ALLOC_TRACE"))
            std::fprintf(stderr, "--- frame %s\n", traffic() + lists() != traffic0 ? "event" : "steady");
        if (traffic() + lists() != traffic0) {
            ++c.eventFrames;
            c.eventAllocs += outside;
        } else {
            ++c.steadyFrames;
            c.steadyAllocs += outside;
        }
        settled = filled() && idle() ? settled + 1 : 0;
    }
    return c;
}

void Report(benchmark::State& state, const std::vector<Counts>& runs, long httpAllocs) {
    Counts sum;
    for (const Counts& c : runs) {
        sum.maxFrameMs = std::max(sum.maxFrameMs, c.maxFrameMs);
        sum.frames += c.frames;
        sum.steadyFrames += c.steadyFrames;
        sum.steadyAllocs += c.steadyAllocs;
        sum.eventFrames += c.eventFrames;
        sum.eventAllocs += c.eventAllocs;
    }
    const double n = double(std::max<std::size_t>(runs.size(), 1));
    state.counters["max_frame_ms"] = sum.maxFrameMs;
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["frames"] = double(sum.frames) / n;
    state.counters["steady_frames"] = double(sum.steadyFrames) / n;
    state.counters["steady_allocs"] = double(sum.steadyAllocs) / n;
    state.counters["event_frames"] = double(sum.eventFrames) / n;
    state.counters["event_allocs"] = double(sum.eventAllocs) / n;
    state.counters["http_allocs"] = double(httpAllocs) / n;
    if (sum.maxFrameMs > kBudgetMs) state.SetLabel("a frame over budget");
}

void BM_HomeStartRemote(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ok) return state.SkipWithError("redis-server or whiskerpop-server missing");
    BenchGame game;  // the game screen first, as a player comes home from a game
    PreferenceStore::SetInt(StringData::HIGHSCORETIME, 12000);
    TempFolder data;
    Outbox outbox(data.path + Outbox::kFileName);
    auto http = std::make_unique<CountedHttp>();
    CountedHttp* counted = http.get();
    RemoteGameServices::Options o;
    o.baseAddress = world.server.BaseAddress();
    o.dataDir = data.path;
    o.playerName = "Bench";
    RemoteGameServices& remote = RemoteGameServices::Install(game.GetEngine(), o, outbox, std::move(http));
    game.GetEngine().Awaken();
    const HomeServices saved = CurrentHomeServices();
    SetHomeServices({&remote, "wp_leaderboard_score", "wp_leaderboard_time", saved.device});
    std::vector<Counts> runs;
    int start = 0;
    for (auto _ : state) {
        // Each start has a new best to report, in flight beside the loads; the
        // first also registers.
        PreferenceStore::SetInt(StringData::HIGHSCORE, 31000 + ++start);
        runs.push_back(HomeStart(
            game,
            [&] { return counted->InFlight() == 0 && outbox.PendingScores() == 0 && remote.Registered(); },
            [&] { return long(remote.Traffic()); }, [&] { return counted->allocations; }));
    }
    Report(state, runs, counted->allocations);
    SetHomeServices(saved);
}
BENCHMARK(BM_HomeStartRemote)->Iterations(8)->Unit(benchmark::kMillisecond);

// The floor: the same home starts with the local package the game had before;
// its answers come a few frames after each call, so every frame is steady.
void BM_HomeStartLocal(benchmark::State& state) {
    BenchGame game;
    PreferenceStore::SetInt(StringData::HIGHSCORETIME, 12000);
    TempFolder data;
    GameServicesSandbox sandbox;
    sandbox.rivals = true;  // rows to load, as the server's board has
    LocalGameServices& local = LocalGameServices::Install(game.GetEngine(), data.path, sandbox, "Bench");
    game.GetEngine().Awaken();
    const HomeServices saved = CurrentHomeServices();
    SetHomeServices({&local, "wp_leaderboard_score", "wp_leaderboard_time", saved.device});
    std::vector<Counts> runs;
    int start = 0;
    for (auto _ : state) {
        PreferenceStore::SetInt(StringData::HIGHSCORE, 31000 + ++start);
        runs.push_back(HomeStart(
            game, [] { return true; }, [] { return 0L; }, [] { return 0L; }));
    }
    Report(state, runs, 0);
    SetHomeServices(saved);
}
BENCHMARK(BM_HomeStartLocal)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
