#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct redisContext;

namespace wp::server {

// One reply of Redis, copied out of hiredis. Io means the command never got an
// answer (connection lost, timeout, no primary known): the caller answers 503.
struct Reply {
    enum class Type { Nil, Integer, String, Array, Status, Error, Io };
    Type type = Type::Nil;
    long long integer = 0;
    std::string str;
    std::vector<Reply> elements;

    bool Io() const { return type == Type::Io; }
    bool Nil() const { return type == Type::Nil; }
    bool Error() const { return type == Type::Error || type == Type::Io; }
    static Reply Failure(std::string why) { return {Type::Io, 0, std::move(why), {}}; }
};

using Command = std::vector<std::string>;

// What the request handlers need of Redis: commands as argument vectors, sent
// together and answered in order. Nothing from outside is ever spliced into a
// command text.
class RedisLink {
  public:
    virtual ~RedisLink() = default;
    virtual std::vector<Reply> Pipeline(const std::vector<Command>& commands) = 0;
    Reply Run(Command command) { return std::move(Pipeline({std::move(command)}).front()); }
};

// Where Redis is: "HOST:PORT", "unix:PATH", or Sentinels asked for the primary
// of a named master.
struct RedisAddress {
    std::string direct;                  // HOST:PORT or unix:PATH; empty when Sentinel is used
    std::vector<std::string> sentinels;  // HOST:PORT each
    std::string masterName;
    std::chrono::milliseconds timeout{300};
    bool replica = false;  // with Sentinel: a replica of the master, for reads that may lag a little
};

// A blocking hiredis connection, one per worker thread. A lost connection is
// dropped and made again on the next call; with Sentinel the primary is looked
// up again first, so the server follows a promoted replica.
class HiredisLink : public RedisLink {
  public:
    explicit HiredisLink(RedisAddress address);
    ~HiredisLink() override;
    HiredisLink(const HiredisLink&) = delete;
    HiredisLink& operator=(const HiredisLink&) = delete;

    std::vector<Reply> Pipeline(const std::vector<Command>& commands) override;

  private:
    bool Connect(std::string& why);
    std::string AskSentinels();
    void Drop();

    RedisAddress address_;
    redisContext* context_ = nullptr;
    std::chrono::steady_clock::time_point nextTry_{};
};

}  // namespace wp::server
