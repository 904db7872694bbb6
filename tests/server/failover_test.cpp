// The fault run: scores submitted through two servers by several clients while
// the Redis primary is killed with SIGKILL and, later, one server too. Every
// score a client was told is stored must be on the board afterwards, and no
// answer may hang; the slowest and the time to the promotion are printed.
#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "server_fixture.h"

namespace wp::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kBoard = "wp_leaderboard_score";

// Shared by the client threads and the main thread, which take the lock while the clients run.
// After the clients are joined it is read without the lock. A default time point in
// firstOkAfterKill means that no such answer has come yet.
struct Tally {
    std::mutex lock;
    std::map<std::string, long long> acknowledged;  // player -> highest value acknowledged
    long long requests = 0, ok = 0, unavailable = 0, unanswered = 0, other = 0;
    std::map<std::string, long long> otherAnswers;  // "status body" -> how often
    Clock::duration slowest{};
    Clock::time_point firstOkAfterKill{};
};

TEST(Failover, EveryAcknowledgedScoreSurvivesThePrimaryAndAServerDying) {
    if (!RedisNode::Available() || !ServerNode::Available())
        GTEST_SKIP() << "redis-server or whiskerpop-server missing";
    ScratchFolder dir("failover");
    RedisNode primary(dir.Path() / "primary"), replicaA(dir.Path() / "replica-a"),
        replicaB(dir.Path() / "replica-b"), sentinel(dir.Path() / "sentinel");
    ASSERT_TRUE(primary.Start({"--appendonly", "yes", "--appendfsync", "everysec"}));
    std::vector<std::string> follow = {"--replicaof", "127.0.0.1", std::to_string(primary.Port())};
    ASSERT_TRUE(replicaA.Start(follow));
    ASSERT_TRUE(replicaB.Start(follow));
    ASSERT_TRUE(sentinel.StartSentinel(primary.Port()));
    std::vector<std::string> flags = {"--sentinel", sentinel.Address(), "--master", "whiskerpop"};
    // An acknowledgement waits for one replica to confirm the write, which is what lets a score
    // outlive the primary. The very high score limit keeps 429 out of the run, where it would be
    // counted among the unexpected answers.
    flags.insert(flags.end(),
                 {"--wait-replicas", "1", "--wait-timeout-ms", "300", "--score-limit", "1000000"});
    ServerNode first(dir.Path() / "server-1"), second(dir.Path() / "server-2");
    ASSERT_TRUE(first.Start(kServerKey, flags));
    ASSERT_TRUE(second.Start(kServerKey, flags));
    // Both replicas streaming, and Sentinel in touch with them, before the run
    // starts: a replica left behind could be the one promoted.
    ASSERT_TRUE(ReplicasStreaming(primary, 2));
    ASSERT_TRUE(SentinelKnowsReplicas(sentinel, 2));

    constexpr int kClients = 8, kPlayersEach = 4;
    std::vector<std::vector<std::string>> tokens(kClients);
    // Filled completely before the client threads start. They look up tokens that are already
    // present, so the map does not change while they run.
    std::map<std::string, std::string> idOf;
    {
        ApiClient registrar(first.Port());
        for (auto& mine : tokens)
            for (int p = 0; p < kPlayersEach; ++p) {
                auto [id, token] = registrar.Register();
                ASSERT_FALSE(token.empty());
                mine.push_back(token);
                idOf[token] = id;
            }
    }

    Tally tally;
    std::atomic<bool> stop{false}, primaryKilled{false};
    Clock::time_point killedAt{};
    auto client = [&](int n) {
        ApiClient servers[2] = {ApiClient(first.Port()), ApiClient(second.Port())};
        // Even clients begin on the first server and odd ones on the second, so both carry load
        // when the primary dies.
        int useServer = n % 2;
        long long value = 0;
        while (!stop) {
            // The index is taken before the value goes up, so value 1 goes to player 0, 2 to
            // player 1, and 5 to player 0 again. Each player's values therefore rise over time.
            const std::string& token = tokens[n][value % kPlayersEach];
            ++value;
            // Client and value together make the name unique, as in "c3-17". It stays the same
            // through all attempts, so a retry of a score that was stored but not acknowledged is
            // recognised as the same submission.
            std::string submission = "c" + std::to_string(n) + "-" + std::to_string(value);
            // A client retries the same submission until it is acknowledged, moving to
            // the other server when one does not answer at all.
            for (int attempt = 0; attempt < 200 && !stop; ++attempt) {
                // Only a submission sent once the primary is dead shows writes resumed:
                // an answer still on its way at the kill came from the old primary.
                const bool sentAfterKill = primaryKilled;
                auto start = Clock::now();
                Answer a = servers[useServer].Score(token, kBoard, value, submission);
                auto took = Clock::now() - start;
                std::lock_guard<std::mutex> hold(tally.lock);
                ++tally.requests;
                tally.slowest = std::max(tally.slowest, took);
                if (a.status == 200) {
                    ++tally.ok;
                    long long& best = tally.acknowledged[idOf[token]];
                    best = std::max(best, value);
                    if (sentAfterKill && tally.firstOkAfterKill == Clock::time_point{})
                        tally.firstOkAfterKill = Clock::now();
                    break;
                }
                // Status 0 means that no HTTP answer came, so the client changes server. A 503
                // comes from a server that is alive but cannot store at the moment, and the client
                // stays with it and tries again.
                if (a.status == 0) {
                    ++tally.unanswered;
                    useServer = 1 - useServer;
                } else if (a.status == 503) {
                    ++tally.unavailable;
                    EXPECT_EQ(a.retryAfter, "1");
                } else {
                    // Anything else is kept with its body, so that a failure at the end can say
                    // what the answers were.
                    ++tally.other;
                    ++tally.otherAnswers[std::to_string(a.status) + " " + a.body.dump()];
                }
                std::this_thread::sleep_for(milliseconds(50));
            }
        }
    };
    std::vector<std::thread> clients;
    for (int n = 0; n < kClients; ++n) clients.emplace_back(client, n);

    std::this_thread::sleep_for(milliseconds(700));
    long long okBeforeKill;
    {
        std::lock_guard<std::mutex> hold(tally.lock);
        okBeforeKill = tally.ok;
    }
    // Taken before the kill, so the reported gap includes it. The flag is set only after Kill has
    // returned, because a submission started earlier could still have been served by the old
    // primary.
    killedAt = Clock::now();
    primary.Kill();
    primaryKilled = true;
    // Once writes flow again through the promoted replica, one server dies too.
    for (int i = 0; i < 300; ++i) {
        // Waits at most 300 times 50 ms, about 15 seconds. If writes do not resume by then the run
        // still ends in order, and the check after the join reports it.
        std::this_thread::sleep_for(milliseconds(50));
        std::lock_guard<std::mutex> hold(tally.lock);
        if (tally.firstOkAfterKill != Clock::time_point{}) break;
    }
    std::this_thread::sleep_for(milliseconds(500));
    first.Kill();
    std::this_thread::sleep_for(milliseconds(1000));
    stop = true;
    for (auto& t : clients) t.join();

    ASSERT_NE(tally.firstOkAfterKill, Clock::time_point{}) << "writes never resumed after the primary died";
    // Connects through Sentinel by the name of the master, because the address of the first
    // primary is dead and the promoted one is not known in advance.
    server::HiredisLink now({{}, {sentinel.Address()}, "whiskerpop", milliseconds(1000)});
    long long missing = 0;
    for (auto& [id, best] : tally.acknowledged) {
        server::Reply stored = now.Run({"ZSCORE", std::string("wp:lb:") + kBoard, id});
        // A player missing from the board gives a reply that is not a string and counts as -1,
        // below any acknowledged value, as those start at 1.
        long long have = stored.type == server::Reply::Type::String ? std::atoll(stored.str.c_str()) : -1;
        if (have < best) ++missing;
        // More than the acknowledged value is fine: a later score may have been stored while its
        // answer was lost. Less means that an acknowledged score is gone.
        EXPECT_GE(have, best) << id;
    }
    auto ms = [](Clock::duration d) { return std::chrono::duration_cast<milliseconds>(d).count(); };
    std::cout << "fault run: " << tally.requests << " submissions sent, " << tally.ok << " acknowledged ("
              << okBeforeKill << " before the kill), " << tally.unavailable << " answered 503, "
              << tally.unanswered << " unanswered (server killed), " << tally.other
              << " other; slowest answer " << ms(tally.slowest) << " ms; writes resumed "
              << ms(tally.firstOkAfterKill - killedAt)
              << " ms after SIGKILL of the primary; acknowledged scores missing afterwards: " << missing
              << std::endl;
    std::string others;
    for (const auto& [answer, count] : tally.otherAnswers)
        others += "\n  " + std::to_string(count) + "x " + answer;
    EXPECT_EQ(tally.other, 0) << "answers that were neither an acknowledgement nor a retry:" << others;
    EXPECT_LT(tally.slowest, kHang);
    // Shows that the clients went on storing scores after the kill and did not merely keep the old
    // ones.
    EXPECT_GT(tally.ok, okBeforeKill);
    // The surviving server answers health checks on the new primary.
    ApiClient survivor(second.Port());
    EXPECT_EQ(survivor.Send("GET", "/healthz").status, 200);
}

}  // namespace
}  // namespace wp::test

namespace wp::test {
namespace {

// Asks one node directly how often it has run a command. The statistics hold text such as
// "cmdstat_zrevrange:calls=12,", and the 15 is the length of "cmdstat_" (8) plus ":calls=" (7), so
// the pointer lands on the first digit and reading stops at the comma. A command that has not run
// has no entry and counts as 0.
long long Calls(const RedisNode& node, const std::string& command) {
    server::HiredisLink link({node.Address(), {}, {}, milliseconds(1000)});
    std::string stats = link.Run({"INFO", "commandstats"}).str;
    auto at = stats.find("cmdstat_" + command + ":calls=");
    return at == std::string::npos ? 0 : std::atoll(stats.c_str() + at + command.size() + 15);
}

TEST(ReadReplicas, BoardReadsGoToAReplicaAndFallBackToThePrimary) {
    if (!RedisNode::Available() || !ServerNode::Available())
        GTEST_SKIP() << "redis-server or whiskerpop-server missing";
    ScratchFolder dir("read_replicas");
    RedisNode primary(dir.Path() / "primary"), replica(dir.Path() / "replica"),
        sentinel(dir.Path() / "sentinel");
    ASSERT_TRUE(primary.Start());
    ASSERT_TRUE(replica.Start({"--replicaof", "127.0.0.1", std::to_string(primary.Port())}));
    ASSERT_TRUE(sentinel.StartSentinel(primary.Port()));
    // The replica has to be streaming and known to Sentinel before the server starts, or the first
    // board read could go to the primary and spoil the count.
    ASSERT_TRUE(ReplicasStreaming(primary, 1));
    ASSERT_TRUE(SentinelKnowsReplicas(sentinel, 1));
    ServerNode server(dir.Path() / "server");
    ASSERT_TRUE(server.Start(kServerKey, {"--sentinel", sentinel.Address(), "--master", "whiskerpop",
                                          "--read-replicas", "--wait-replicas", "1"}));
    ApiClient client(server.Port());
    auto [id, token] = client.Register();
    ASSERT_EQ(client.Score(token, kBoard, 4321, "one").status, 200);  // on the replica once acknowledged

    Answer top = client.Send("GET", std::string("/v1/leaderboards/") + kBoard);
    ASSERT_EQ(top.status, 200);
    EXPECT_EQ(top.body["entries"][0]["id"], id);
    // The counters of both nodes show where the read went, which the answer alone cannot, since
    // both hold the same score.
    EXPECT_GT(Calls(replica, "zrevrange"), 0);
    EXPECT_EQ(Calls(primary, "zrevrange"), 0);

    // With its replica gone, the server has to answer the same read from the primary, within the
    // time limit and with the stored score, not with an error or an empty board.
    replica.Kill();
    auto start = Clock::now();
    Answer fallback = client.Send("GET", std::string("/v1/leaderboards/") + kBoard);
    EXPECT_LT(Clock::now() - start, kHang);
    EXPECT_EQ(fallback.status, 200);
    EXPECT_EQ(fallback.body["entries"][0]["score"], 4321);
}

}  // namespace
}  // namespace wp::test
