#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/Redis.h"
#include "support/GameServer.h"

namespace wp::test {

inline const std::string kServerKey = "server-test-key-0123456789abcdef";  // 32 bytes

// An answer slower than this is a hang. The expected figures (a few hundred
// milliseconds at most) are printed and measured; this only catches waiting on
// a Redis that is gone, on a machine that may be busy with other work.
inline constexpr auto kHang = std::chrono::milliseconds(2500);

struct Answer {
    int status = 0;  // 0: no answer at all
    nlohmann::json body;
    std::string retryAfter;
};

// A client of the server as the game speaks to it: JSON bodies, bearer token.
class ApiClient {
  public:
    explicit ApiClient(int port) : http_("127.0.0.1", port) {
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
        http_.set_read_timeout(5, 0);
    }
    Answer Send(const std::string& method, const std::string& path, const std::string& body = {},
                const std::string& token = {}) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result r = method == "GET"   ? http_.Get(path.c_str(), headers)
                            : method == "PUT" ? http_.Put(path.c_str(), headers, body, "application/json")
                                              : http_.Post(path.c_str(), headers, body, "application/json");
        Answer a;
        if (!r) return a;
        a.status = r->status;
        a.body = nlohmann::json::parse(r->body, nullptr, false);
        a.retryAfter = r->get_header_value("Retry-After");
        return a;
    }
    // Registers and returns {id, token}; a 503 (a replica not caught up yet) is tried again.
    std::pair<std::string, std::string> Register() {
        for (int attempt = 0; attempt < 20; ++attempt) {
            Answer a = Send("POST", "/v1/players", "{}");
            if (a.status == 201) return {a.body["id"], a.body["token"]};
            if (a.status != 503) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }
    Answer Score(const std::string& token, const std::string& board, long long value,
                 const std::string& submission) {
        return Send(
            "POST", "/v1/scores",
            nlohmann::json{{"leaderboard", board}, {"value", value}, {"submission", submission}}.dump(),
            token);
    }

  private:
    httplib::Client http_;
};

// Until `count` replicas take the primary's writes as they come. WAIT counts a
// replica as soon as it has loaded its first snapshot, which can be a second
// before the primary streams it anything, so it is a write made after WAIT
// first counts them all that shows the stream flowing.
inline bool ReplicasStreaming(const RedisNode& primary, int count) {
    server::HiredisLink link({primary.Address(), {}, {}, std::chrono::milliseconds(1000)});
    bool online = false;
    for (int i = 0; i < 100; ++i) {
        if (link.Run({"INCR", "wp:test:replicated"}).Error()) return false;
        const bool held = link.Run({"WAIT", std::to_string(count), "150"}).integer >= count;
        if (held && online) return true;
        online = held;
    }
    return false;
}

// Until the Sentinel has reached `count` replicas of master "whiskerpop", so
// that a failover can choose among them.
inline bool SentinelKnowsReplicas(const RedisNode& sentinel, int count) {
    server::HiredisLink link({sentinel.Address(), {}, {}, std::chrono::milliseconds(1000)});
    for (int i = 0; i < 200; ++i) {
        int reached = 0;
        for (const server::Reply& replica : link.Run({"SENTINEL", "replicas", "whiskerpop"}).elements)
            for (std::size_t k = 0; k + 1 < replica.elements.size(); k += 2)
                if (replica.elements[k].str == "flags" && replica.elements[k + 1].str == "slave") ++reached;
        if (reached >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A private Redis and one server on it, for a whole suite.
class ServerTest : public ::testing::Test {
  protected:
    static void StartAll(const std::vector<std::string>& flags) {
        dir = std::make_unique<ScratchFolder>("server_test");
        redis = std::make_unique<RedisNode>(dir->Path() / "redis");
        server = std::make_unique<ServerNode>(dir->Path() / "server");
        if (!RedisNode::Available() || !ServerNode::Available() || !redis->Start()) return;
        std::vector<std::string> all = {"--redis", redis->Address()};
        all.insert(all.end(), flags.begin(), flags.end());
        if (!server->Start(kServerKey, all)) server.reset();
    }
    static void StopAll() {
        server.reset();
        redis.reset();
        dir.reset();
    }
    void SetUp() override {
        if (!server) GTEST_SKIP() << "redis-server or whiskerpop-server missing";
        client = std::make_unique<ApiClient>(server->Port());
    }
    server::Reply Redis(server::Command cmd) {
        server::HiredisLink link({redis->Address(), {}, {}, std::chrono::milliseconds(1000)});
        return link.Run(std::move(cmd));
    }

    static inline std::unique_ptr<ScratchFolder> dir;
    static inline std::unique_ptr<RedisNode> redis;
    static inline std::unique_ptr<ServerNode> server;
    std::unique_ptr<ApiClient> client;
};

}  // namespace wp::test
