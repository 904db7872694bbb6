#include <cmath>

#include "server/Api.h"
#include "server/ApiJson.h"

namespace wp::server {

namespace {

using nlohmann::json;

// One round trip and atomic: the submission id seen at most once, the rate
// limit, and the best score kept (ZADD GT). A retried submission only refreshes
// its id, a write, so a following WAIT also covers the first attempt's write;
// it costs nothing of the limit, since a client retries until it is taken.
// KEYS: submission, board, rate counter. ARGV: player, value, id lifetime,
// limit, window, board expiry (0 for none).
const char* kSubmitScript = R"(
if redis.call('EXPIRE', KEYS[1], ARGV[3]) == 1 then
  return {1, redis.call('ZSCORE', KEYS[2], ARGV[1]) or ARGV[2]}
end
local n = redis.call('INCR', KEYS[3])
if n == 1 then redis.call('EXPIRE', KEYS[3], ARGV[5]) end
if n > tonumber(ARGV[4]) then return {2, redis.call('TTL', KEYS[3])} end
redis.call('SET', KEYS[1], '1', 'EX', ARGV[3])
redis.call('ZADD', KEYS[2], 'GT', ARGV[2], ARGV[1])
if ARGV[6] ~= '0' then redis.call('EXPIREAT', KEYS[2], ARGV[6]) end
return {0, redis.call('ZSCORE', KEYS[2], ARGV[1]) or ARGV[2]}
)";

constexpr long long kDay = 24 * 60 * 60;
constexpr long long kSubmissionLifetime = 8 * kDay;  // longer than any board it can count on

bool IsSubmissionId(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

long long Score(const std::string& text) {
    return std::llround(std::strtod(text.c_str(), nullptr));
}

// The player's rank and score and the window of `count` entries around it,
// kept full at the ends of the board. KEYS: board, names. ARGV: player, count.
const char* kAroundScript = R"(
local rank = redis.call('ZREVRANK', KEYS[1], ARGV[1])
if not rank then return {} end
local count = tonumber(ARGV[2])
local size = redis.call('ZCARD', KEYS[1])
local first = math.max(0, math.min(rank - math.floor(count / 2), size - count))
local r = redis.call('ZREVRANGE', KEYS[1], first, first + count - 1, 'WITHSCORES')
local ids = {}
for i = 1, #r, 2 do ids[#ids + 1] = r[i] end
return {rank, redis.call('ZSCORE', KEYS[1], ARGV[1]), first, r, redis.call('HMGET', KEYS[2], unpack(ids))}
)";

// Entries from a WITHSCORES range (member, score, member, score ...) and the
// names asked for them in the same order.
json Entries(const Reply& range, const Reply& names, long long firstRank) {
    json out = json::array();
    for (std::size_t i = 0; i + 1 < range.elements.size(); i += 2) {
        std::size_t k = i / 2;
        bool named = k < names.elements.size() && names.elements[k].type == Reply::Type::String;
        out.push_back({{"rank", firstRank + static_cast<long long>(k)},
                       {"id", range.elements[i].str},
                       {"name", named ? names.elements[k].str : ""},
                       {"score", Score(range.elements[i + 1].str)}});
    }
    return out;
}

std::optional<long long> CountParam(const Request& req, const char* name, long long fallback,
                                    long long most) {
    auto it = req.params.find(name);
    if (it == req.params.end()) return fallback;
    return ParseCount(it->second, 1, most);
}

}  // namespace

const char* Api::SubmitScript() {
    return kSubmitScript;
}

Response Api::Submit(const Request& req, RedisLink& redis, Clock::time_point now) const {
    Caller caller = Authenticate(req, redis);
    if (caller.refusal) return *caller.refusal;
    json doc;
    if (auto bad = ParseObject(req.body, doc)) return *bad;
    auto board = doc.find("leaderboard"), value = doc.find("value"), submission = doc.find("submission");
    if (board == doc.end() || !board->is_string()) return Refuse(400, "leaderboard must be text");
    if (value == doc.end() || !value->is_number_integer() || value->get<long long>() < 0 ||
        value->get<long long>() > 2147483647)
        return Refuse(400, "value must be a whole number from 0 to 2147483647");
    if (submission == doc.end() || !submission->is_string() ||
        !IsSubmissionId(submission->get<std::string>()))
        return Refuse(400, "submission must be 1 to 64 of A-Z a-z 0-9 _ -");
    std::string id = board->get<std::string>();
    if (!KnownBoard(id, now)) return Refuse(404, "unknown leaderboard");

    long long expiry = 0;
    if (id.rfind("daily-", 0) == 0) {
        // The board of day D is read until D + 6 and goes at the start of D + 7.
        long long seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
        for (int back = 0; back < 7; ++back)
            if (DailyBoard(now - std::chrono::hours(24 * back)) == id)
                expiry = (seconds / kDay - back + 7) * kDay;
    }
    Reply r = RunScript(
        redis, kSubmitScript,
        {"wp:sub:" + caller.id + ":" + submission->get<std::string>(), "wp:lb:" + id, "wp:rl:" + caller.id},
        {caller.id, std::to_string(value->get<long long>()), std::to_string(kSubmissionLifetime),
         std::to_string(settings_.scoreLimit), std::to_string(settings_.scoreWindowSeconds),
         std::to_string(expiry)});
    if (r.type != Reply::Type::Array || r.elements.size() != 2)
        return Unavailable("score not stored: " + r.str);
    if (r.elements[0].integer == 2) {
        Response limited = Refuse(429, "too many scores, wait a little");
        limited.retryAfter = static_cast<int>(std::max<long long>(1, r.elements[1].integer));
        return limited;
    }
    if (auto wait = Durable(redis)) return *wait;
    return JsonAnswer(200, Dump(json{{"leaderboard", id},
                                     {"best", Score(r.elements[1].str)},
                                     {"duplicate", r.elements[0].integer == 1}}));
}

// Two plain commands rather than one script doing both: measured with
// redis-benchmark, Redis serves about a third more of these pairs a second than
// of the script, and Redis is the part every server shares.
Response Api::Top(const Request& req, const std::string& board, RedisLink& redis) const {
    std::optional<long long> top = CountParam(req, "top", 25, 100);
    if (!top) return Refuse(400, "top is a number from 1 to 100");
    Reply range = redis.Run({"ZREVRANGE", "wp:lb:" + board, "0", std::to_string(*top - 1), "WITHSCORES"});
    if (range.type != Reply::Type::Array) return Unavailable("leaderboard not read: " + range.str);
    Reply names{Reply::Type::Array, 0, {}, {}};
    if (!range.elements.empty()) {
        Command ask = {"HMGET", "wp:names"};
        for (std::size_t i = 0; i < range.elements.size(); i += 2) ask.push_back(range.elements[i].str);
        names = redis.Run(ask);
        if (names.type != Reply::Type::Array) return Unavailable("names not read: " + names.str);
    }
    return JsonAnswer(200, Dump(json{{"leaderboard", board}, {"entries", Entries(range, names, 1)}}));
}

Response Api::Around(const Request& req, const std::string& board, RedisLink& redis,
                     Clock::time_point) const {
    Caller caller = Authenticate(req, redis);
    if (caller.refusal) return *caller.refusal;
    std::optional<long long> count = CountParam(req, "count", 10, 50);
    if (!count) return Refuse(400, "count is a number from 1 to 50");
    Reply r =
        RunScript(redis, kAroundScript, {"wp:lb:" + board, "wp:names"}, {caller.id, std::to_string(*count)});
    if (r.type != Reply::Type::Array || (r.elements.size() != 0 && r.elements.size() != 5))
        return Unavailable("rank not read: " + r.str);
    json answer = {{"leaderboard", board}, {"rank", nullptr}, {"score", nullptr}, {"entries", json::array()}};
    if (r.elements.size() == 5) {
        answer["rank"] = r.elements[0].integer + 1;
        answer["score"] = Score(r.elements[1].str);
        answer["entries"] = Entries(r.elements[3], r.elements[4], r.elements[2].integer + 1);
    }
    return JsonAnswer(200, Dump(answer));
}

}  // namespace wp::server
