#include <cmath>

#include "server/Api.h"
#include "server/ApiJson.h"

namespace wp::server {

namespace {

using nlohmann::json;

// One round trip and atomic: the rate limit, the submission id seen at most
// once, and the best score kept (ZADD GT). A retried submission only refreshes
// its id, a write, so a following WAIT also covers the first attempt's write.
// KEYS: submission, board, rate counter. ARGV: player, value, id lifetime,
// limit, window, board expiry (0 for none).
const char* kSubmitScript = R"(
local n = redis.call('INCR', KEYS[3])
if n == 1 then redis.call('EXPIRE', KEYS[3], ARGV[5]) end
if n > tonumber(ARGV[4]) then return {2, redis.call('TTL', KEYS[3])} end
local fresh = redis.call('SET', KEYS[1], '1', 'NX', 'EX', ARGV[3])
if fresh then
  redis.call('ZADD', KEYS[2], 'GT', ARGV[2], ARGV[1])
  if ARGV[6] ~= '0' then redis.call('EXPIREAT', KEYS[2], ARGV[6]) end
else
  redis.call('EXPIRE', KEYS[1], ARGV[3])
end
return {fresh and 0 or 1, redis.call('ZSCORE', KEYS[2], ARGV[1]) or ARGV[2]}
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

Command NamesOf(const Reply& range) {
    Command ask = {"HMGET", "wp:names"};
    for (std::size_t i = 0; i < range.elements.size(); i += 2) ask.push_back(range.elements[i].str);
    return ask;
}

// A range of a board with the names of its players, or none when Redis failed.
std::optional<json> RangeWithNames(RedisLink& redis, const std::string& board, long long start, long long stop,
                                   std::string& why) {
    Reply range = redis.Run({"ZREVRANGE", "wp:lb:" + board, std::to_string(start), std::to_string(stop), "WITHSCORES"});
    if (range.type != Reply::Type::Array) {
        why = range.str;
        return std::nullopt;
    }
    if (range.elements.empty()) return json::array();
    Reply names = redis.Run(NamesOf(range));
    if (names.type != Reply::Type::Array) {
        why = names.str;
        return std::nullopt;
    }
    return Entries(range, names, start + 1);
}

std::optional<long long> CountParam(const Request& req, const char* name, long long fallback, long long most) {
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
    if (submission == doc.end() || !submission->is_string() || !IsSubmissionId(submission->get<std::string>()))
        return Refuse(400, "submission must be 1 to 64 of A-Z a-z 0-9 _ -");
    std::string id = board->get<std::string>();
    if (!KnownBoard(id, now)) return Refuse(404, "unknown leaderboard");

    long long expiry = 0;
    if (id.rfind("daily-", 0) == 0) {
        // The board of day D is read until D + 6 and goes at the start of D + 7.
        long long seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
        for (int back = 0; back < 7; ++back)
            if (DailyBoard(now - std::chrono::hours(24 * back)) == id) expiry = (seconds / kDay - back + 7) * kDay;
    }
    Reply r = redis.Run({"EVAL", kSubmitScript, "3", "wp:sub:" + caller.id + ":" + submission->get<std::string>(),
                         "wp:lb:" + id, "wp:rl:" + caller.id, caller.id, std::to_string(value->get<long long>()),
                         std::to_string(kSubmissionLifetime), std::to_string(settings_.scoreLimit),
                         std::to_string(settings_.scoreWindowSeconds), std::to_string(expiry)});
    if (r.type != Reply::Type::Array || r.elements.size() != 2) return Unavailable("score not stored: " + r.str);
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

Response Api::Top(const Request& req, const std::string& board, RedisLink& redis, Clock::time_point) const {
    std::optional<long long> top = CountParam(req, "top", 25, 100);
    if (!top) return Refuse(400, "top is a number from 1 to 100");
    std::string why;
    std::optional<json> entries = RangeWithNames(redis, board, 0, *top - 1, why);
    if (!entries) return Unavailable("leaderboard not read: " + why);
    return JsonAnswer(200, Dump(json{{"leaderboard", board}, {"entries", *entries}}));
}

Response Api::Around(const Request& req, const std::string& board, RedisLink& redis, Clock::time_point) const {
    Caller caller = Authenticate(req, redis);
    if (caller.refusal) return *caller.refusal;
    std::optional<long long> count = CountParam(req, "count", 10, 50);
    if (!count) return Refuse(400, "count is a number from 1 to 50");
    std::string key = "wp:lb:" + board;
    std::vector<Reply> r =
        redis.Pipeline({{"ZREVRANK", key, caller.id}, {"ZSCORE", key, caller.id}, {"ZCARD", key}});
    if (r[0].error() || r[1].error() || r[2].type != Reply::Type::Integer)
        return Unavailable("rank not read: " + r[2].str);
    json answer = {{"leaderboard", board}, {"rank", nullptr}, {"score", nullptr}, {"entries", json::array()}};
    if (r[0].type != Reply::Type::Integer) return JsonAnswer(200, Dump(answer));
    long long rank = r[0].integer, size = r[2].integer;
    long long start = std::max(0LL, std::min(rank - *count / 2, size - *count));
    std::string why;
    std::optional<json> entries = RangeWithNames(redis, board, start, start + *count - 1, why);
    if (!entries) return Unavailable("leaderboard not read: " + why);
    answer["rank"] = rank + 1;
    answer["score"] = Score(r[1].str);
    answer["entries"] = *entries;
    return JsonAnswer(200, Dump(answer));
}

}  // namespace wp::server
