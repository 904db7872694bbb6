#include "server/Redis.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace wp::server {

namespace {

// After a failed connection attempt, requests fail at once for this long
// rather than each waiting on a primary that is not there.
constexpr auto kRetryPause = std::chrono::milliseconds(50);

timeval ToTimeval(std::chrono::milliseconds ms) {
    return {static_cast<time_t>(ms.count() / 1000), static_cast<suseconds_t>(ms.count() % 1000 * 1000)};
}

Reply Convert(const redisReply* r) {
    Reply out;
    switch (r->type) {
        case REDIS_REPLY_INTEGER:
            out.type = Reply::Type::Integer;
            out.integer = r->integer;
            break;
        case REDIS_REPLY_STRING:
        case REDIS_REPLY_STATUS:
        case REDIS_REPLY_ERROR:
            out.type = r->type == REDIS_REPLY_STRING   ? Reply::Type::String
                       : r->type == REDIS_REPLY_STATUS ? Reply::Type::Status
                                                       : Reply::Type::Error;
            out.str.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ARRAY:
            out.type = Reply::Type::Array;
            for (std::size_t i = 0; i < r->elements; ++i) out.elements.push_back(Convert(r->element[i]));
            break;
        default:
            break;
    }
    return out;
}

redisContext* Open(const std::string& where, std::chrono::milliseconds timeout) {
    redisContext* c = nullptr;
    if (where.rfind("unix:", 0) == 0) {
        c = redisConnectUnixWithTimeout(where.substr(5).c_str(), ToTimeval(timeout));
    } else {
        auto colon = where.rfind(':');
        if (colon == std::string::npos) return nullptr;
        int port = std::atoi(where.c_str() + colon + 1);
        c = redisConnectWithTimeout(where.substr(0, colon).c_str(), port, ToTimeval(timeout));
    }
    if (c && !c->err && redisSetTimeout(c, ToTimeval(timeout)) == REDIS_OK) return c;
    if (c) redisFree(c);
    return nullptr;
}

void Append(redisContext* c, const Command& cmd) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (auto& a : cmd) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    redisAppendCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data());
}

Reply Ask(redisContext* c, const Command& cmd) {
    Append(c, cmd);
    void* raw = nullptr;
    if (redisGetReply(c, &raw) != REDIS_OK || !raw) return Reply::Failure(c->errstr);
    Reply out = Convert(static_cast<redisReply*>(raw));
    freeReplyObject(raw);
    return out;
}

}  // namespace

HiredisLink::HiredisLink(RedisAddress address) : address_(std::move(address)) {}

HiredisLink::~HiredisLink() {
    Drop();
}

void HiredisLink::Drop() {
    if (context_) redisFree(context_);
    context_ = nullptr;
}

// Where a Sentinel says to go: the primary, or one healthy replica of it.
std::string HiredisLink::AskSentinels() {
    for (const std::string& s : address_.sentinels) {
        redisContext* sc = Open(s, address_.timeout);
        if (!sc) continue;
        Reply r = address_.replica ? Ask(sc, {"SENTINEL", "replicas", address_.masterName})
                                   : Ask(sc, {"SENTINEL", "get-master-addr-by-name", address_.masterName});
        redisFree(sc);
        if (!address_.replica && r.type == Reply::Type::Array && r.elements.size() == 2)
            return r.elements[0].str + ":" + r.elements[1].str;
        std::vector<std::string> healthy;
        for (const Reply& replica : r.elements) {
            std::map<std::string, std::string> info;  // each replica comes as name, value, name, value ...
            for (std::size_t i = 0; i + 1 < replica.elements.size(); i += 2)
                info[replica.elements[i].str] = replica.elements[i + 1].str;
            // Sentinel's view of the replica's link is refreshed rarely; ROLE checks it on connecting.
            if (info["flags"] == "slave") healthy.push_back(info["ip"] + ":" + info["port"]);
        }
        // Each connection picks its own, so the workers of a server spread over the replicas.
        if (!healthy.empty()) return healthy[std::hash<const void*>()(this) / 64 % healthy.size()];
    }
    return {};
}

bool HiredisLink::Connect(std::string& why) {
    if (std::chrono::steady_clock::now() < nextTry_) {
        why = "redis unreachable";
        return false;
    }
    std::string where = address_.direct.empty() ? AskSentinels() : address_.direct;
    context_ = where.empty() ? nullptr : Open(where, address_.timeout);
    // A Sentinel may still name a node that has since changed role.
    if (context_ && !address_.sentinels.empty()) {
        Reply role = Ask(context_, {"ROLE"});
        const char* want = address_.replica ? "slave" : "master";
        bool right =
            role.type == Reply::Type::Array && !role.elements.empty() && role.elements[0].str == want;
        // A replica still syncing, or cut off from its primary, is not read from.
        if (right && address_.replica)
            right = role.elements.size() > 3 && role.elements[3].str == "connected";
        if (!right) Drop();
    }
    if (!context_) {
        why = where.empty() ? "no redis node known" : "cannot reach redis at " + where;
        nextTry_ = std::chrono::steady_clock::now() + kRetryPause;
        return false;
    }
    return true;
}

std::vector<Reply> HiredisLink::Pipeline(const std::vector<Command>& commands) {
    std::string why;
    if (!context_ && !Connect(why)) return std::vector<Reply>(commands.size(), Reply::Failure(why));
    for (const Command& cmd : commands) Append(context_, cmd);
    std::vector<Reply> out;
    out.reserve(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
            std::string lost = context_->errstr;
            Drop();
            out.resize(commands.size(), Reply::Failure("redis connection lost: " + lost));
            return out;
        }
        out.push_back(Convert(static_cast<redisReply*>(raw)));
        freeReplyObject(raw);
    }
    // A demoted primary refuses writes; look the primary up again next time.
    for (const Reply& r : out)
        if (r.type == Reply::Type::Error && r.str.rfind("READONLY", 0) == 0) {
            Drop();
            break;
        }
    return out;
}

}  // namespace wp::server
