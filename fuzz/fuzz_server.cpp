// The server's request handlers on arbitrary requests, over a Redis stand-in
// whose answers come from the input too (so broken or odd replies are met as
// well as broken requests). The input is: a method byte, then the target
// (path and query), the Authorization header and the body, split by newlines;
// what is left after a 0xFF byte picks the replies.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ads/Crypt.h"
#include "server/Api.h"

namespace {

using namespace wp::server;

// A token the stand-in knows, so requests get past the check and into the handlers.
const std::string kToken(64, 'a');
const std::string kPlayer(32, 'b');

class FuzzRedis : public RedisLink {
  public:
    FuzzRedis(std::string_view replies, std::string record) : replies_(replies), record_(std::move(record)) {}
    std::vector<Reply> Pipeline(const std::vector<Command>& commands) override {
        std::vector<Reply> out;
        for (const Command& c : commands) {
            if (c.empty()) std::abort();  // a handler built an empty command
            if (c[0] == "GET" && c.size() == 2 && c[1].rfind("wp:tok:", 0) == 0)
                out.push_back({Reply::Type::String, 0, record_, {}});
            else
                out.push_back(Next(2));
        }
        return out;
    }

  private:
    unsigned char Byte() {
        if (at_ >= replies_.size()) return 0;
        return static_cast<unsigned char>(replies_[at_++]);
    }
    Reply Next(int depth) {
        unsigned char b = Byte();
        Reply r;
        switch (b % 7) {
            case 0:
                break;  // nil
            case 1:
                r.type = Reply::Type::Integer;
                r.integer = static_cast<long long>(Byte()) - 3;
                break;
            case 2:
                r.type = Reply::Type::String;
                r.str = std::string(Byte() % 40, static_cast<char>(Byte()));
                break;
            case 3:
                r.type = Reply::Type::Array;
                for (int n = Byte() % 6; n > 0 && depth > 0; --n) r.elements.push_back(Next(depth - 1));
                break;
            case 4:
                r.type = Reply::Type::Status;
                r.str = "PONG";
                break;
            case 5:
                r.type = Reply::Type::Error;
                r.str = "READONLY fuzz";
                break;
            default:
                r = Reply::Failure("fuzz");
        }
        return r;
    }
    std::string_view replies_;
    std::string record_;
    std::size_t at_ = 0;
};

Api* api = nullptr;
std::string record;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ServerSettings settings;
    settings.configKey = "fuzz-key-0123456789abcdefghijklm";
    settings.waitReplicas = 1;
    api = new Api(settings);
    // What registration stores for kToken: "<id>:<sha256 of the token>".
    record = kPlayer + ":" + "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view replies;
    if (auto split = in.find('\xFF'); split != std::string_view::npos) {
        replies = in.substr(split + 1);
        in = in.substr(0, split);
    }
    if (in.empty()) return 0;
    static const char* methods[] = {"GET", "POST", "PUT", "DELETE"};
    Request req;
    req.method = methods[static_cast<unsigned char>(in[0]) % 4];
    in.remove_prefix(1);
    auto line = [&in]() {
        std::size_t end = in.find('\n');
        std::string_view l = in.substr(0, end);
        in = end == std::string_view::npos ? std::string_view() : in.substr(end + 1);
        return std::string(l);
    };
    std::string target = line();
    req.authorization = line();
    if (req.authorization == "T") req.authorization = "Bearer " + kToken;
    req.body = std::string(in);
    std::size_t q = target.find('?');
    req.path = target.substr(0, q);
    for (std::size_t from = q == std::string::npos ? target.size() : q + 1; from < target.size();) {
        std::size_t amp = target.find('&', from);
        if (amp == std::string::npos) amp = target.size();
        std::string pair = target.substr(from, amp - from);
        std::size_t eq = pair.find('=');
        req.params.emplace(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
        from = amp + 1;
    }
    FuzzRedis redis(replies, record);
    Response r = api->Handle(req, redis, Api::Clock::from_time_t(1798000000));
    if (r.status < 200 || r.status > 599 || r.body.empty()) std::abort();
    if (r.status >= 400 && r.body.find("\"error\"") == std::string::npos) std::abort();
    if (r.body.find(kToken) != std::string::npos || r.error.find(kToken) != std::string::npos) std::abort();
    return 0;
}
