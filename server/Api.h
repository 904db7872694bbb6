#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "server/Redis.h"
#include "server/ServerSettings.h"

namespace wp::server {

// A request as the HTTP layer hands it over: query parameters already decoded.
struct Request {
    std::string method, path, body, authorization;
    std::map<std::string, std::string> params;
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int retryAfter = 0;  // seconds; 0 sends no Retry-After
    std::string error;   // the reason of a failed request, for the log (never a token or key)
    std::string detail;  // what a verbose server prints about a good request
};

// The request handlers. They keep no state between requests (any number of
// servers can share one Redis) and touch Redis only through argument vectors.
class Api {
  public:
    using Clock = std::chrono::system_clock;
    explicit Api(ServerSettings settings) : settings_(std::move(settings)) {}

    // `reads`, when given, serves the public board reads (a replica); the primary
    // serves them when it cannot.
    Response Handle(const Request& req, RedisLink& redis, Clock::time_point now,
                    RedisLink* reads = nullptr) const;

    // The boards a score may go to and be read from at that moment.
    bool KnownBoard(const std::string& id, Clock::time_point now) const;
    static std::string DailyBoard(Clock::time_point day);
    // The script a submission runs, for measuring Redis alone on it.
    static const char* SubmitScript();

  private:
    Response Config(const Request& req, RedisLink& redis) const;
    Response Health(RedisLink& redis) const;
    Response Register(const Request& req, RedisLink& redis) const;
    Response Rename(const Request& req, RedisLink& redis) const;
    Response Names(const Request& req, RedisLink& redis) const;
    Response Submit(const Request& req, RedisLink& redis, Clock::time_point now) const;
    Response Top(const Request& req, const std::string& board, RedisLink& redis) const;
    Response Around(const Request& req, const std::string& board, RedisLink& redis,
                    Clock::time_point now) const;
    Response Events(const Request& req, RedisLink& redis) const;

    // The player a bearer token belongs to, or the answer that refuses it.
    struct Caller {
        std::string id;
        std::optional<Response> refusal;
    };
    Caller Authenticate(const Request& req, RedisLink& redis) const;
    // Holds an acknowledgement back until the write is on enough replicas.
    std::optional<Response> Durable(RedisLink& redis) const;

    ServerSettings settings_;
};

// Shared by the handlers.
Response JsonAnswer(int status, const std::string& body);
Response Refuse(int status, std::string reason);
Response Unavailable(const std::string& reason);
// Runs a script by its SHA-1, sending its text only when Redis does not have it yet.
Reply RunScript(RedisLink& redis, const char* script, const std::vector<std::string>& keys,
                const std::vector<std::string>& args);

}  // namespace wp::server
