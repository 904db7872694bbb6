// whiskerpop-server under load, beside Redis alone doing the same commands
// (redis-benchmark with as many clients) as the floor:
//  - the mixed load: 200 keep-alive clients, 80 % top-25 reads, 20 % score
//    submissions, for a bounded time: requests/s, p99, errors, server memory;
//  - the price of a safe acknowledgement: submissions only, with no
//    durability, with AOF fsync on every write, and with WAIT for a replica;
//  - a top-25 read and a rank lookup on boards of 10k, 100k and 1M players.
// Every Redis and server here is private: free loopback ports, temporary folders.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "server/Api.h"
#include "server/Redis.h"
#include "support/GameServer.h"

namespace {

using namespace wp;
using Clock = std::chrono::steady_clock;

// Each benchmark builds its own Redis and server through Stack, or shares one through Boards,
// registers players over HTTP for their tokens, and fills boards directly in Redis. RunLoad then
// drives the server from many client threads and returns throughput, latency and memory, while
// BoardRead times one client's requests one after the other. FloorOps runs redis-benchmark against
// the same Redis, which gives the mixed load something to be compared with. A stack that failed to
// start is reported by its ok flag, which has to be checked before its ports are used.
const std::string kKey = "bench-key-0123456789abcdefghijkl";
const std::string kBoard = "wp_leaderboard_score";
// Used for the load threads, the tokens registered and the -c option of redis-benchmark, so the
// load and its floor run with equal client counts.
constexpr int kClients = 200;

// WP_SERVER_LOAD_SECONDS makes the mixed load run longer, to watch the memory.
std::chrono::seconds LoadLength() {
    const char* s = std::getenv("WP_SERVER_LOAD_SECONDS");
    // Text that is not a number reads as 0 and is raised to 2 seconds; unset means 5.
    return std::chrono::seconds(s ? std::max(2, std::atoi(s)) : 5);
}

// The kernel gives VmRSS in kB: the 6 skips "VmRSS:", atof skips the blanks, and 20480 becomes 20
// MB. The result is 0 when the process is gone or the line is absent.
double RssMb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// One private Redis (plus a replica when asked) and one server on it.
struct Stack {
    // Declared first because the nodes below take their paths from it. Members are destroyed in
    // reverse order, so the server goes before the Redis it uses, and the folder goes last.
    test::ScratchFolder dir{"server_bench"};
    test::RedisNode redis{dir.Path() / "redis"}, replica{dir.Path() / "replica"};
    test::ServerNode server{dir.Path() / "server"};
    bool ok = false;

    Stack(const std::vector<std::string>& redisFlags, const std::vector<std::string>& serverFlags,
          bool withReplica) {
        // Leaving early keeps ok false, which the benchmarks turn into a skip.
        if (!redis.Start(redisFlags)) return;
        if (withReplica && !replica.Start({"--replicaof", "127.0.0.1", std::to_string(redis.Port())})) return;
        if (withReplica) {
            server::HiredisLink link({redis.Address(), {}, {}, std::chrono::milliseconds(1000)});
            // WAIT returns how many replicas have acknowledged, so the loop ends once the replica
            // has caught up. It makes at most 100 tries, each waiting up to 100 ms in Redis and
            // then 50 ms here. Without it, the first submissions would be measured while the
            // replica was still synchronising.
            for (int i = 0; i < 100 && link.Run({"WAIT", "1", "100"}).integer < 1; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The limit is far above the values submitted here, which stay below 2000000.
        std::vector<std::string> flags = {"--redis", redis.Address(), "--score-limit", "1000000000"};
        flags.insert(flags.end(), serverFlags.begin(), serverFlags.end());
        ok = server.Start(kKey, flags);
    }
    server::HiredisLink Link() {
        return server::HiredisLink({redis.Address(), {}, {}, std::chrono::seconds(10)});
    }
};

httplib::Client MakeClient(int port) {
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    // A request without an answer for 5 seconds comes back as an empty result, which RunLoad
    // counts as an error.
    c.set_read_timeout(5, 0);
    return c;
}

// Returns one token per registration answered with 201, so the list can be shorter than n.
std::vector<std::string> Register(int port, int n) {
    httplib::Client c = MakeClient(port);
    std::vector<std::string> tokens;
    for (int i = 0; i < n; ++i) {
        auto r = c.Post("/v1/players", "{}", "application/json");
        if (r && r->status == 201) tokens.push_back(nlohmann::json::parse(r->body)["token"]);
    }
    return tokens;
}

// Players with scores on a board, written straight to Redis in large batches.
void Fill(server::HiredisLink& link, const std::string& board, long long players) {
    // The fixed seed gives a board the same scores on each run, so runs stay comparable.
    std::mt19937 rng(7);
    std::vector<server::Command> batch;
    for (long long i = 0; i < players;) {
        // ZADD takes score and member in pairs. One command carries up to 1000 players and one
        // pipeline 50 commands, so a million players take 20 round trips, while 10000 make 10
        // commands that go out in the final call below.
        server::Command add = {"ZADD", "wp:lb:" + board};
        for (int k = 0; k < 1000 && i < players; ++k, ++i) {
            add.push_back(std::to_string(rng() % 2000000));
            char id[33];
            // The index as 32 hex digits with leading zeros: 255 gives thirty zeros and "ff". The
            // array has one more place for the terminating null.
            std::snprintf(id, sizeof id, "%032llx", i);
            add.push_back(id);
        }
        batch.push_back(std::move(add));
        if (batch.size() == 50) {
            link.Pipeline(batch);
            batch.clear();
        }
    }
    if (!batch.empty()) link.Pipeline(batch);
}

// Failed requests are part of requests and of the latencies too, not just of errors.
struct LoadFigures {
    double rps = 0, p99ms = 0, p50ms = 0, rssStartMb = 0, rssEndMb = 0;
    long long requests = 0, errors = 0;
};

// Starts the clients, holds them at a gate, lets them run for the given length and merges their
// readings. The token list must not be empty, since clients pick theirs by remainder; with fewer
// tokens than clients, some share one.
LoadFigures RunLoad(int port, int serverPid, const std::vector<std::string>& tokens, double submitShare,
                    std::chrono::seconds length) {
    std::atomic<bool> go{false}, stop{false};
    // Each thread writes only to its own entry, so no lock is needed; the entries are read after
    // the joins.
    std::vector<std::vector<float>> latencies(kClients);
    std::vector<long long> errors(kClients, 0);
    std::vector<std::thread> threads;
    for (int n = 0; n < kClients; ++n)
        threads.emplace_back([&, n] {
            httplib::Client c = MakeClient(port);
            httplib::Headers auth = {{"Authorization", "Bearer " + tokens[n % tokens.size()]}};
            // Seeding with the client number gives each client a different but repeatable
            // sequence.
            std::mt19937 rng(n);
            latencies[n].reserve(200000);
            c.Get("/healthz");  // opens the connection before the clock starts
            while (!go) std::this_thread::yield();
            for (long long i = 0; !stop; ++i) {
                auto start = Clock::now();
                // The draw lies between 0 and 1, so a share of 0.2 submits about one time in five
                // and 1.0 submits each time.
                bool submit = std::uniform_real_distribution<double>(0, 1)(rng) < submitShare;
                // Built for reads as well, and inside the timed span, so both kinds of request
                // carry the same client cost. The submission joins client and pass, as in "b3-7",
                // so no two requests of a run share one.
                std::string body = R"({"leaderboard":")" + kBoard + R"(","value":)" +
                                   std::to_string(rng() % 2000000) + R"(,"submission":"b)" +
                                   std::to_string(n) + "-" + std::to_string(i) + "\"}";
                httplib::Result r = submit ? c.Post("/v1/scores", auth, body, "application/json")
                                           : c.Get(("/v1/leaderboards/" + kBoard + "?top=25").c_str());
                latencies[n].push_back(
                    std::chrono::duration<float, std::milli>(Clock::now() - start).count());
                // No answer at all counts as an error, as does a status from 300 up.
                if (!r || r->status >= 300) ++errors[n];
            }
        });
    LoadFigures f;
    // Gives the threads time to connect before the gate opens.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    go = true;
    auto start = Clock::now();
    std::this_thread::sleep_for(length / 5);
    // Taken after a fifth of the run, 1 second of 5, when the load is already under way; comparing
    // it with the reading at the end shows growth under steady load rather than the cost of
    // starting.
    f.rssStartMb = RssMb(serverPid);
    std::this_thread::sleep_for(length - length / 5);
    stop = true;
    // Measured before the joins, so waiting for the last answers does not stretch the time that
    // the rate is divided by.
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& t : threads) t.join();
    f.rssEndMb = RssMb(serverPid);
    std::vector<float> all;
    for (int n = 0; n < kClients; ++n) {
        all.insert(all.end(), latencies[n].begin(), latencies[n].end());
        f.errors += errors[n];
    }
    f.requests = static_cast<long long>(all.size());
    f.rps = f.requests / seconds;
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        // Positions in the sorted list: with 1000 readings, the median is at index 500 and the
        // 99th percentile at 990. Both stay within the list even for a single reading.
        f.p50ms = all[all.size() / 2];
        f.p99ms = all[all.size() * 99 / 100];
    }
    return f;
}

// redis-benchmark's requests per second on one command, with our client count.
double FloorOps(const test::RedisNode& redis, const std::vector<std::string>& command, int requests) {
    test::ScratchFolder dir("redis_benchmark");
    std::vector<std::string> args = {"redis-benchmark",
                                     "-h",
                                     "127.0.0.1",
                                     "-p",
                                     std::to_string(redis.Port()),
                                     "-c",
                                     std::to_string(kClients),
                                     "--threads",
                                     "4",
                                     "-n",
                                     std::to_string(requests),
                                     "-r",
                                     "1000000",
                                     "--csv"};
    // The command has to come last, because redis-benchmark takes what follows its options as the
    // command to run.
    args.insert(args.end(), command.begin(), command.end());
    test::ChildProcess run;
    if (!run.Start(args, dir.Path() / "out")) return 0;
    while (run.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string out = run.Output();
    // The last CSV line: "name","rps",...
    auto line = out.rfind("\n\"", out.size() - 2);
    std::string last = out.substr(line == std::string::npos ? 0 : line + 1);
    // Finds the border between name and rate: in "GET x","98000.00" the number starts three
    // characters after it. No border gives 0.
    auto first = last.find("\",\"");
    return first == std::string::npos ? 0 : std::atof(last.c_str() + first + 3);
}

// The server is measured first and the floor afterwards on the same Redis, so the two do not
// compete for the machine.
void BM_MixedLoad(benchmark::State& state) {
    Stack stack({}, {}, false);
    if (!stack.ok) return state.SkipWithError("no redis-server or whiskerpop-server");
    std::vector<std::string> tokens = Register(stack.server.Port(), kClients);
    server::HiredisLink link = stack.Link();
    Fill(link, kBoard, 10000);
    LoadFigures f;
    for (auto _ : state) f = RunLoad(stack.server.Port(), stack.server.Pid(), tokens, 0.2, LoadLength());

    // The floor: the commands one read (ZREVRANGE, then HMGET of the 25 names) and
    // one submission (the token lookup and the submission script) send, from
    // redis-benchmark with as many clients and threads enough that Redis, not the
    // benchmark, is what limits it.
    server::Command names = {"HMGET", "wp:names"};
    for (int i = 0; i < 25; ++i) {
        // The same 32-digit form that Fill gives its players.
        char id[33];
        std::snprintf(id, sizeof id, "%032x", i);
        names.push_back(id);
    }
    // SCRIPT LOAD answers with the script's digest, which EVALSHA needs below to run it without
    // sending the text.
    std::string submit = link.Run({"SCRIPT", "LOAD", server::Api::SubmitScript()}).str;
    double range = FloorOps(stack.redis, {"ZREVRANGE", "wp:lb:" + kBoard, "0", "24", "WITHSCORES"}, 400000);
    double hmget = FloorOps(stack.redis, names, 400000);
    double get = FloorOps(stack.redis, {"GET", "wp:tok:" + tokens[0].substr(0, 16)}, 400000);
    // The 3 says how many of the following words are keys; the rest are arguments. redis-benchmark
    // replaces __rand_int__ with a random number below the -r value, so submissions and values
    // vary. The board is a separate one, which leaves the loaded board unchanged.
    double eval = FloorOps(stack.redis,
                           {"EVALSHA", submit, "3", "wp:sub:p:__rand_int__", "wp:lb:floor", "wp:rl:p", "p",
                            "__rand_int__", "691200", "1000000000", "60", "0"},
                           400000);
    // Rates cannot be averaged directly, so each becomes seconds per command, and the commands of
    // one request are added up. If all four ran at 100000 a second, a read and a submission would
    // each take 0.00002 s and the floor would be 50000 requests a second.
    double mixFloor = 1.0 / (0.8 * (1 / range + 1 / hmget) + 0.2 * (1 / get + 1 / eval));
    state.counters["requests_per_s"] = f.rps;
    state.counters["floor_requests_per_s"] = mixFloor;
    state.counters["server_share_of_floor"] = f.rps / mixFloor;
    state.counters["p50_ms"] = f.p50ms;
    state.counters["p99_ms"] = f.p99ms;
    state.counters["errors"] = static_cast<double>(f.errors);
    state.counters["requests"] = static_cast<double>(f.requests);
    state.counters["server_rss_MB_at_fifth"] = f.rssStartMb;
    state.counters["server_rss_MB_at_end"] = f.rssEndMb;
    std::cout << "floor, redis-benchmark -c 200 --threads 4, ops/s: ZREVRANGE 0 24 WITHSCORES " << range
              << ", HMGET of 25 names " << hmget << ", GET token " << get << ", submission script " << eval
              << std::endl;
}
// The work happens in other threads and processes while this one mostly sleeps, so wall time is
// what counts.
BENCHMARK(BM_MixedLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same load on a pool smaller than the client count: the HTTP library gives
// each open keep-alive connection a worker of its own, so the clients beyond the
// pool wait for one to close.
void BM_MixedLoadSmallPool(benchmark::State& state) {
    // With 64 workers for 200 clients, 136 are left without one at first.
    Stack stack({}, {"--threads", std::to_string(state.range(0))}, false);
    if (!stack.ok) return state.SkipWithError("no redis-server or whiskerpop-server");
    std::vector<std::string> tokens = Register(stack.server.Port(), kClients);
    server::HiredisLink link = stack.Link();
    Fill(link, kBoard, 10000);
    LoadFigures f;
    for (auto _ : state) f = RunLoad(stack.server.Port(), stack.server.Pid(), tokens, 0.2, LoadLength());
    state.counters["requests_per_s"] = f.rps;
    state.counters["p99_ms"] = f.p99ms;
    state.counters["errors"] = static_cast<double>(f.errors);
}
BENCHMARK(BM_MixedLoadSmallPool)->Arg(64)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Submissions only: what each way of making an acknowledged score safe costs.
void BM_SubmitDurability(benchmark::State& state) {
    // Also the index into names, so it must be 0, 1 or 2.
    const int mode = static_cast<int>(state.range(0));
    const char* names[] = {"none (memory only)", "AOF appendfsync always", "WAIT for 1 replica"};
    std::vector<std::string> redisFlags =
        mode == 1 ? std::vector<std::string>{"--appendonly", "yes", "--appendfsync", "always"}
                  : std::vector<std::string>{};
    std::vector<std::string> serverFlags =
        mode == 2 ? std::vector<std::string>{"--wait-replicas", "1"} : std::vector<std::string>{};
    // Only mode 2 starts a replica; the others would pay for replication they do not measure.
    Stack stack(redisFlags, serverFlags, mode == 2);
    if (!stack.ok) return state.SkipWithError("no redis-server or whiskerpop-server");
    std::vector<std::string> tokens = Register(stack.server.Port(), kClients);
    LoadFigures f;
    for (auto _ : state)
        f = RunLoad(stack.server.Port(), stack.server.Pid(), tokens, 1.0, std::chrono::seconds(3));
    state.SetLabel(names[mode]);
    state.counters["submissions_per_s"] = f.rps;
    state.counters["p50_ms"] = f.p50ms;
    state.counters["p99_ms"] = f.p99ms;
    state.counters["errors"] = static_cast<double>(f.errors);
}
BENCHMARK(BM_SubmitDurability)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// One keep-alive client reading a board of N players: the top 25, or its own rank and neighbours.
struct BoardStack {
    Stack stack{{}, {}, false};
    std::string token;
    std::map<long long, std::string> boards;  // players -> board id
};

// Both statics are set up on the first call, so the costly filling happens once and later
// benchmarks reuse the stack, which lives until the program ends.
BoardStack& Boards() {
    static BoardStack out;
    static bool filled = [] {
        if (!out.stack.ok) return false;
        out.token = Register(out.stack.server.Port(), 1).at(0);
        server::HiredisLink link = out.stack.Link();
        int day = 0;
        // Each size gets a daily board of its own: day counts 0, 1, 2, so 10000 players go on
        // today's, 100000 on yesterday's and a million on the one before.
        for (long long n : {10000LL, 100000LL, 1000000LL}) {
            std::string board =
                server::Api::DailyBoard(std::chrono::system_clock::now() - std::chrono::hours(24 * day++));
            Fill(link, board, n);
            httplib::Client c = MakeClient(out.stack.server.Port());
            // Puts the reader on the board, so that it has a rank to look up. Its 1000000 is the
            // middle of Fill's range, which places it near rank 500000 on the largest board.
            c.Post("/v1/scores", {{"Authorization", "Bearer " + out.token}},
                   R"({"leaderboard":")" + board + R"(","value":1000000,"submission":")" + board + "\"}",
                   "application/json");
            out.boards[n] = board;
        }
        return true;
    }();
    (void)filled;
    return out;
}

void BoardRead(benchmark::State& state, bool aroundMe) {
    BoardStack& b = Boards();
    if (!b.stack.ok) return state.SkipWithError("no redis-server or whiskerpop-server");
    // The argument must be one of the sizes filled in Boards; another would yield an empty board
    // id.
    const std::string& board = b.boards[state.range(0)];
    httplib::Client c = MakeClient(b.stack.server.Port());
    httplib::Headers auth = {{"Authorization", "Bearer " + b.token}};
    std::string path = "/v1/leaderboards/" + board + (aroundMe ? "/around/me?count=10" : "?top=25");
    for (auto _ : state) {
        auto r = c.Get(path.c_str(), auth);
        // A failed read ends the benchmark, so quick error answers cannot pass for fast reads.
        if (!r || r->status != 200) return state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r->body.size());
    }
}

void BM_BoardTop25(benchmark::State& state) {
    BoardRead(state, false);
}
void BM_BoardAroundMe(benchmark::State& state) {
    BoardRead(state, true);
}
BENCHMARK(BM_BoardTop25)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BoardAroundMe)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
