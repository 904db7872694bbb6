#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "server/Api.h"
#include "server/ApiJson.h"

namespace wp::server {

namespace {

using nlohmann::json;

// The token's first characters name where its hash is kept; the rest only
// the hash comparison can check.
constexpr std::size_t kSelector = 16;

std::string Hex(const unsigned char* bytes, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

std::string RandomHex(std::size_t bytes) {
    unsigned char buf[64];
    if (RAND_bytes(buf, static_cast<int>(bytes)) != 1) return {};
    return Hex(buf, bytes);
}

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha256(), nullptr);
    return Hex(digest, n);
}

// Decodes one UTF-8 code point at s[i]; 0 bytes used means a broken sequence.
std::size_t CodePoint(const std::string& s, std::size_t i, unsigned& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    std::size_t n = c < 0x80                   ? 1
                    : (c >= 0xC2 && c <= 0xDF) ? 2
                    : (c >= 0xE0 && c <= 0xEF) ? 3
                    : (c >= 0xF0 && c <= 0xF4) ? 4
                                               : 0;
    if (n == 0 || i + n > s.size()) return 0;
    cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    return n;
}

// The stored form of a display name, or none when it is not 1 to 20 printable characters.
std::optional<std::string> CleanName(const std::string& raw) {
    std::size_t first = raw.find_first_not_of(' '), last = raw.find_last_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    std::string name = raw.substr(first, last - first + 1);
    std::size_t count = 0;
    for (std::size_t i = 0; i < name.size(); ++count) {
        unsigned cp = 0;
        std::size_t n = CodePoint(name, i, cp);
        bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
        if (n == 0 || control) return std::nullopt;
        i += n;
    }
    if (count > 20) return std::nullopt;
    return name;
}

}  // namespace

Api::Caller Api::Authenticate(const Request& req, RedisLink& redis) const {
    const std::string prefix = "Bearer ";
    if (req.authorization.rfind(prefix, 0) != 0) return {{}, Refuse(401, "missing bearer token")};
    std::string token = req.authorization.substr(prefix.size());
    if (!IsHexId(token, 64)) return {{}, Refuse(401, "wrong token")};
    Reply stored = redis.Run({"GET", "wp:tok:" + token.substr(0, kSelector)});
    if (stored.Io()) return {{}, Unavailable(stored.str)};
    std::string hash = Sha256Hex(token);
    // Stored as "<id>:<sha256 hex>".
    if (stored.type != Reply::Type::String || stored.str.size() != 32 + 1 + hash.size() ||
        CRYPTO_memcmp(stored.str.data() + 33, hash.data(), hash.size()) != 0)
        return {{}, Refuse(401, "wrong token")};
    return {stored.str.substr(0, 32), std::nullopt};
}

Response Api::Register(const Request& req, RedisLink& redis) const {
    json doc;
    if (!req.body.empty())
        if (auto bad = ParseObject(req.body, doc)) return *bad;
    std::string id = RandomHex(16), token = RandomHex(32);
    if (id.empty() || token.empty()) return Refuse(500, "no random numbers");
    std::vector<Reply> r =
        redis.Pipeline({{"MULTI"},
                        {"SET", "wp:tok:" + token.substr(0, kSelector), id + ":" + Sha256Hex(token), "NX"},
                        {"HSET", "wp:names", id, ""},
                        {"EXEC"}});
    if (r.back().type != Reply::Type::Array || r.back().elements.empty() || r.back().elements[0].Nil())
        return Unavailable("registration not stored: " + r.back().str);
    if (auto wait = Durable(redis)) return *wait;
    return JsonAnswer(201, Dump(json{{"id", id}, {"token", token}}));
}

Response Api::Rename(const Request& req, RedisLink& redis) const {
    Caller caller = Authenticate(req, redis);
    if (caller.refusal) return *caller.refusal;
    json doc;
    if (auto bad = ParseObject(req.body, doc)) return *bad;
    auto name = doc.find("name");
    if (name == doc.end() || !name->is_string()) return Refuse(400, "name must be text");
    std::optional<std::string> clean = CleanName(name->get<std::string>());
    if (!clean) return Refuse(400, "a name is 1 to 20 printable characters");
    Reply r = redis.Run({"HSET", "wp:names", caller.id, *clean});
    if (r.Error()) return Unavailable("name not stored: " + r.str);
    if (auto wait = Durable(redis)) return *wait;
    return JsonAnswer(200, Dump(json{{"id", caller.id}, {"name", *clean}}));
}

Response Api::Names(const Request& req, RedisLink& redis) const {
    auto ids = req.params.find("ids");
    if (ids == req.params.end() || ids->second.empty()) return Refuse(400, "ids wanted");
    Command ask = {"HMGET", "wp:names"};
    for (std::size_t from = 0; from <= ids->second.size();) {
        std::size_t comma = ids->second.find(',', from);
        if (comma == std::string::npos) comma = ids->second.size();
        std::string id = ids->second.substr(from, comma - from);
        if (!IsHexId(id, 32)) return Refuse(400, "ids are 32 hexadecimal characters");
        ask.push_back(id);
        from = comma + 1;
    }
    if (ask.size() - 2 > 100) return Refuse(400, "at most 100 ids");
    Reply r = redis.Run(ask);
    if (r.type != Reply::Type::Array) return Unavailable("names not read: " + r.str);
    json players = json::array();
    for (std::size_t i = 0; i < r.elements.size() && i + 2 < ask.size(); ++i)
        if (r.elements[i].type == Reply::Type::String)
            players.push_back({{"id", ask[i + 2]}, {"name", r.elements[i].str}});
    return JsonAnswer(200, Dump(json{{"players", players}}));
}

}  // namespace wp::server
