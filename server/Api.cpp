/*
 * Matches method and path to a handler, checks the input, talks to Redis and turns the replies
 * into answers. Bad input ends in a 4xx refusal, while Redis trouble becomes a 503 that asks the
 * client to retry after a second. The helpers for parsing, refusing and running scripts are shared
 * with the other handlers, which report failure by returning a Response and not by throwing.
 */
#include "server/Api.h"

#include <openssl/sha.h>

#include <cstring>
#include <ctime>
#include <mutex>

#include "ads/Crypt.h"
#include "server/ApiJson.h"

namespace wp::server {

namespace {

using nlohmann::json;

// No request of ours nests deeper; deeper bodies are refused before they are built.
constexpr int kMaxDepth = 8;

// Looks for the name only at the start of a pair, so "app_id" is not found inside "my_app_id=7".
// For "action=config&app_id=7" it skips past the '&' and returns "7". The first match wins,
// nothing is percent-decoded, and an absent field looks the same as an empty one.
std::string Field(const std::string& query, const std::string& name) {
    std::string prefix = name + "=";
    for (std::size_t at = 0; at < query.size();) {
        if (query.compare(at, prefix.size(), prefix) == 0) {
            at += prefix.size();
            // Without a further '&' the length is huge, and substr clips it to the end of the
            // text.
            return query.substr(at, query.find('&', at) - at);
        }
        at = query.find('&', at);
        if (at == std::string::npos) break;
        ++at;
    }
    return {};
}

// Bytes above 0x7F pass, so UTF-8 text is accepted. An empty string passes too, which is why
// callers test for that separately.
bool Printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

Response JsonAnswer(int status, const std::string& body) {
    Response r;
    r.status = status;
    r.body = body;
    return r;
}

Response Refuse(int status, std::string reason) {
    Response r = JsonAnswer(status, Dump(json{{"error", reason}}));
    r.error = std::move(reason);
    return r;
}

Response Unavailable(const std::string& reason) {
    Response r = Refuse(503, "service unavailable, try again");
    r.retryAfter = 1;
    // Replaces the reason set by Refuse: the client sees the general text, the log gets the real
    // cause.
    r.error = reason;
    return r;
}

Reply RunScript(RedisLink& redis, const char* script, const std::vector<std::string>& keys,
                const std::vector<std::string>& args) {
    // The scripts are constants, so their digests are worked out once each.
    static std::mutex lock;
    // Keyed by the pointer and not by the text, so a script must stay at its address, unchanged,
    // for the life of the process.
    static std::map<const char*, std::string> digests;
    std::string digest;
    {
        std::lock_guard<std::mutex> hold(lock);
        std::string& d = digests[script];
        if (d.empty()) {
            unsigned char sha[SHA_DIGEST_LENGTH];
            SHA1(reinterpret_cast<const unsigned char*>(script), std::strlen(script), sha);
            static const char hex[] = "0123456789abcdef";
            // High half first: the byte 0xA7 becomes "a7".
            for (unsigned char b : sha) d += {hex[b >> 4], hex[b & 15]};
        }
        // Copied out so that the lock is not held during the Redis round trip.
        digest = d;
    }
    // The key count tells Redis where KEYS end and ARGV begin.
    Command cmd = {"EVALSHA", digest, std::to_string(keys.size())};
    cmd.insert(cmd.end(), keys.begin(), keys.end());
    cmd.insert(cmd.end(), args.begin(), args.end());
    Reply r = redis.Run(cmd);
    // NOSCRIPT means that nothing has run, so sending the command again cannot apply it twice.
    // Other errors go back to the caller, since the script may already have started. EVAL also
    // leaves the script cached for the next EVALSHA.
    if (r.type != Reply::Type::Error || r.str.rfind("NOSCRIPT", 0) != 0) return r;
    cmd[0] = "EVAL";
    cmd[1] = script;
    return redis.Run(cmd);
}

// Gives the refusal to send, or nullopt when `out` holds an object.
std::optional<Response> ParseObject(const std::string& body, json& out) {
    bool tooDeep = false;
    out = json::parse(
        body,
        [&tooDeep](int depth, json::parse_event_t, json&) {
            tooDeep = tooDeep || depth > kMaxDepth;
            return !tooDeep;
        },
        false);
    // Tested before the discarded check, because rejected values can leave the document discarded
    // and it would then be reported as malformed.
    if (tooDeep) return Refuse(400, "body nests too deep");
    if (out.is_discarded()) return Refuse(400, "malformed JSON");
    if (!out.is_object()) return Refuse(400, "body is not a JSON object");
    return std::nullopt;
}

// Accepts plain digits only, no sign or space, with both bounds included. Nine digits at most keep
// the sum below a billion, so it cannot overflow; "007" gives 7.
std::optional<long long> ParseCount(const std::string& text, long long low, long long high) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high) return std::nullopt;
    return n;
}

// Invalid UTF-8 is written as the replacement character, where the default handler would throw.
std::string Dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Upper case digits are refused, so an id has a single spelling.
bool IsHexId(const std::string& s, std::size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Uses UTC, so servers in different time zones name the same board: any moment of 5 March 2024 in
// UTC gives "daily-20240305".
std::string Api::DailyBoard(Clock::time_point day) {
    std::time_t t = Clock::to_time_t(day);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "daily-%Y%m%d", &utc);
    return text;
}

bool Api::KnownBoard(const std::string& id, Clock::time_point now) const {
    for (const std::string& b : settings_.leaderboards)
        if (b == id) return true;
    if (id.rfind("daily-", 0) != 0) return false;
    // Today and the six days before it: on 5 March 2024 the oldest is "daily-20240228". Comparing
    // with generated names also turns away future days and impossible dates.
    for (int back = 0; back < 7; ++back)
        if (DailyBoard(now - std::chrono::hours(24 * back)) == id) return true;
    return false;
}

Response Api::Handle(const Request& req, RedisLink& redis, Clock::time_point now, RedisLink* reads) const {
    const std::string& p = req.path;
    auto is = [&](const char* method, const char* path) { return req.method == method && p == path; };
    if (is("GET", "/healthz")) return Health(redis);
    if (is("GET", "/game/") || is("GET", "/game")) return Config(req, redis);
    if (is("POST", "/v1/players")) return Register(req, redis);
    if (is("GET", "/v1/players")) return Names(req, redis);
    if (is("PUT", "/v1/players/me")) return Rename(req, redis);
    if (is("POST", "/v1/scores")) return Submit(req, redis, now);
    if (is("POST", "/v1/events")) return Events(req, redis);
    const std::string boards = "/v1/leaderboards/", around = "/around/me";
    if (req.method == "GET" && p.rfind(boards, 0) == 0) {
        std::string id = p.substr(boards.size());
        // The size must be strictly greater, so that a board name is left once the suffix is cut:
        // "daily-20240305/around/me" becomes "daily-20240305".
        bool aroundMe =
            id.size() > around.size() && id.compare(id.size() - around.size(), around.size(), around) == 0;
        if (aroundMe) id.resize(id.size() - around.size());
        if (id.find('/') != std::string::npos || !KnownBoard(id, now))
            return Refuse(404, "unknown leaderboard");
        if (aroundMe) return Around(req, id, redis, now);
        if (reads) {
            Response r = Top(req, id, *reads);
            // Only a 503 falls through to the primary; a bad `top` parameter would be refused
            // there just the same.
            if (r.status != 503) return r;
        }
        return Top(req, id, redis);
    }
    for (const char* known :
         {"/healthz", "/game/", "/v1/players", "/v1/players/me", "/v1/scores", "/v1/events"})
        if (p == known) return Refuse(405, "method not allowed");
    return Refuse(404, "no such endpoint");
}

Response Api::Health(RedisLink& redis) const {
    Reply r = redis.Run({"PING"});
    if (r.type != Reply::Type::Status || r.str != "PONG")
        return Unavailable("redis does not answer PING: " + r.str);
    return JsonAnswer(200, R"({"redis":"ok"})");
}

// The configuration answer: the record stored for the query's app id and
// action, sealed under the configuration key as the game expects it.
Response Api::Config(const Request& req, RedisLink& redis) const {
    auto i = req.params.find("i");
    if (i == req.params.end() || i->second.empty()) return Refuse(400, "configuration query without i");
    CryptResult query = Crypt::Decrypt(i->second, settings_.configKey);
    if (!query.Ok()) return Refuse(400, "bad configuration query: " + std::string(ToString(query.error)));
    // Keeps what comes before the first zero byte, or the whole text if there is none.
    std::string plain = query.text.substr(0, query.text.find('\0'));
    std::string action = Field(plain, "action"), app = Field(plain, "app_id");
    // Checked before both values become part of a Redis key.
    if ((action != "config" && action != "apps") || app.empty() || !Printable(app))
        return Refuse(400, "configuration query without a known action and an app id");
    Reply record = redis.Run({"GET", "wp:cfg:" + app + ":" + action});
    if (record.Io()) return Unavailable(record.str);
    if (record.type != Reply::Type::String) return Refuse(404, "no " + action + " record for this app");
    CryptResult sealed = Crypt::Encrypt(record.str, settings_.configKey);
    if (!sealed.Ok())
        return Refuse(500, "the configuration key cannot seal: " + std::string(ToString(sealed.error)));
    Response r = JsonAnswer(200, sealed.text);
    r.contentType = "text/plain";
    if (settings_.verbose) {
        // One field a line: the device name may hold '&' of its own, so this is for reading only.
        r.detail = "config query:";
        // The `<=` lets a trailing '&' give one last empty line; `from` then passes the size and
        // the loop ends.
        for (std::size_t from = 0; from <= plain.size();) {
            std::size_t amp = plain.find('&', from);
            if (amp == std::string::npos) amp = plain.size();
            r.detail += "\n  " + plain.substr(from, amp - from);
            from = amp + 1;
        }
    }
    return r;
}

Response Api::Events(const Request& req, RedisLink& redis) const {
    Caller caller = Authenticate(req, redis);
    if (caller.refusal) return *caller.refusal;
    json doc;
    if (auto bad = ParseObject(req.body, doc)) return *bad;
    auto list = doc.find("events");
    if (list == doc.end() || !list->is_array() || list->empty() || list->size() > 100)
        return Refuse(400, "events must be a list of 1 to 100 events");
    // Commands are collected first and sent after the loop, so one bad event refuses the whole
    // batch with nothing stored.
    std::vector<Command> adds;
    for (const json& e : *list) {
        auto time = e.is_object() ? e.find("time") : e.end();
        auto name = e.is_object() ? e.find("name") : e.end();
        if (time == e.end() || !time->is_number() || name == e.end() || !name->is_string())
            return Refuse(400, "each event needs a number \"time\" and a text \"name\"");
        std::string n = name->get<std::string>();
        if (n.empty() || n.size() > 64 || !Printable(n))
            return Refuse(400, "event names are 1 to 64 printable bytes");
        // With "~" Redis trims the stream only roughly to the cap, which is cheaper than an exact
        // trim, and "*" lets it assign the entry id.
        adds.push_back({"XADD", "wp:events", "MAXLEN", "~", std::to_string(settings_.eventsCap), "*",
                        "player", caller.id, "time", time->dump(), "name", n});
    }
    for (const Reply& r : redis.Pipeline(adds))
        if (r.Error()) return Unavailable("events not stored: " + r.str);
    return JsonAnswer(202, Dump(json{{"accepted", adds.size()}}));
}

// WAIT covers the writes made earlier on the same connection, so pass the link that did the write.
// A refusal here does not undo that write; it may already be stored when the client tries again.
// With `waitReplicas` at 0 the check is off.
std::optional<Response> Api::Durable(RedisLink& redis) const {
    if (settings_.waitReplicas <= 0) return std::nullopt;
    Reply r =
        redis.Run({"WAIT", std::to_string(settings_.waitReplicas), std::to_string(settings_.waitTimeoutMs)});
    if (r.type == Reply::Type::Integer && r.integer >= settings_.waitReplicas) return std::nullopt;
    return Unavailable("write not confirmed by a replica in time");
}

}  // namespace wp::server
