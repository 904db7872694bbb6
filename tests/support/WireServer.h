#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wp::test {

// A stand-in for the game server on a loopback port of its own, for the wire
// failures the real one never makes on purpose: garbage, silence, odd codes.
// Each request goes to `answer`, which the test sets; every request is kept.
class WireServer {
  public:
    struct Seen {
        std::string method, path, query, body, authorization;
    };
    using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

    WireServer() {
        auto handle = [this](const httplib::Request& q, httplib::Response& r) {
            Answer answer;
            {
                std::lock_guard lock(m_);
                std::string query;
                for (const auto& [k, v] : q.params) query += (query.empty() ? "" : "&") + k + "=" + v;
                seen_.push_back({q.method, q.path, query, q.body, q.get_header_value("Authorization")});
                answer = answer_;
            }
            if (answer) answer(q, r);
        };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        server_.Put(".*", handle);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~WireServer() {
        server_.stop();
        thread_.join();
    }

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetAnswer(Answer answer) {
        std::lock_guard lock(m_);
        answer_ = std::move(answer);
    }
    std::vector<Seen> Requests() const {
        std::lock_guard lock(m_);
        return seen_;
    }
    std::vector<Seen> Requests(const std::string& method, const std::string& path) const {
        std::vector<Seen> out;
        for (auto& s : Requests())
            if (s.method == method && s.path == path) out.push_back(s);
        return out;
    }

    static void Json(httplib::Response& r, int status, const std::string& body) {
        r.status = status;
        r.set_content(body, "application/json");
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex m_;
    Answer answer_;
    std::vector<Seen> seen_;
};

}  // namespace wp::test
