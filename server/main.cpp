// whiskerpop-server: the game's online services (configuration, players,
// leaderboards, analytics) over HTTP/1.1, kept in Redis.
#include <httplib.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "server/ConfigLoader.h"

namespace {

using namespace wp::server;

httplib::Server* gServer = nullptr;

void Stop(int) {
    if (gServer) gServer->stop();
}

std::mutex gLogLock;

void Log(const std::string& line) {
    std::lock_guard<std::mutex> hold(gLogLock);
    std::cerr << line << std::endl;
}

// Paths and reasons hold outside text: control characters become '?', so one
// failed request stays one log line.
std::string Clean(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

Request FromHttp(const httplib::Request& in) {
    Request req{in.method, in.path, in.body, in.get_header_value("Authorization"), {}};
    for (const auto& [k, v] : in.params) req.params.emplace(k, v);  // the first of a repeated name counts
    return req;
}

int Serve(const ServerSettings& settings) {
    Api api(settings);
    httplib::Server server;
    int threads = settings.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server.set_keep_alive_max_count(1000000);
    server.set_keep_alive_timeout(30);
    server.set_payload_max_length(64 * 1024);
    server.set_tcp_nodelay(true);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);

    auto handle = [&](const httplib::Request& in, httplib::Response& out) {
        // One connection per worker thread, made on its first request.
        thread_local std::unique_ptr<HiredisLink> redis, replica;
        if (!redis) redis = std::make_unique<HiredisLink>(settings.redis);
        if (!replica && settings.readReplicas) {
            RedisAddress reads = settings.redis;
            reads.replica = true;
            replica = std::make_unique<HiredisLink>(reads);
        }
        Response r = api.Handle(FromHttp(in), *redis, Api::Clock::now(), replica.get());
        out.status = r.status;
        out.set_content(r.body, r.contentType.c_str());
        if (r.retryAfter > 0) out.set_header("Retry-After", std::to_string(r.retryAfter));
        std::string what = in.method + " " + Clean(in.path) + " " + std::to_string(r.status);
        if (!r.error.empty()) Log(what + ": " + Clean(r.error));
        if (settings.verbose) Log(what);
        if (!r.detail.empty()) Log(r.detail);
    };
    for (auto route : {&httplib::Server::Get, &httplib::Server::Post, &httplib::Server::Put,
                       &httplib::Server::Delete, &httplib::Server::Patch})
        (server.*route)(".*", handle);
    // What the library answers itself (a body too large, a request it cannot read) gets our JSON too.
    server.set_error_handler([](const httplib::Request& in, httplib::Response& out) {
        if (!out.body.empty()) return;
        std::string reason = out.status == 413 ? "body larger than 64 KiB" : "request not readable";
        out.set_content(nlohmann::json{{"error", reason}}.dump(), "application/json");
        Log(in.method + " " + Clean(in.path) + " " + std::to_string(out.status) + ": " + reason);
    });

    auto colon = settings.listen.rfind(':');
    std::string host = settings.listen.substr(0, colon);
    int port = colon == std::string::npos ? 0 : std::atoi(settings.listen.c_str() + colon + 1);
    if (port == 0)
        port = server.bind_to_any_port(host);
    else if (!server.bind_to_port(host, port))
        port = -1;
    if (port <= 0) {
        std::cerr << "whiskerpop-server: cannot listen on " << settings.listen << "\n";
        return 1;
    }
    gServer = &server;
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    std::signal(SIGPIPE, SIG_IGN);
    std::cout << "listening on " << host << ":" << port << std::endl;
    server.listen_after_bind();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = ParseCommandLine(argc, argv, error);
    if (!parsed) {
        std::cerr << "whiskerpop-server: " << error << "\n" << Usage();
        return 2;
    }
    if (!parsed->loadConfigDir.empty()) {
        HiredisLink redis(parsed->settings.redis);
        return LoadConfig(parsed->loadConfigDir, redis, std::cout) < 0 ? 1 : 0;
    }
    if (parsed->settings.configKey.empty()) {
        std::cerr << "whiskerpop-server: no configuration key (--key-file FILE)\n";
        return 2;
    }
    return Serve(parsed->settings);
}
