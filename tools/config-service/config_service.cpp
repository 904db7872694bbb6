// config-service: answers GET /game/?i=<encrypted query> the way the real
// configuration service does, from files given on the command line.
//
//   config-service --settings assets/settings.json --config tools/configtool/GameInfo.json
//                  --apps tools/config-service/apps.json [--port 8787]
//
// The answer is the file's text encrypted with the configuration key. Options
// for failure paths: --delay-ms N (answer late), --status CODE (HTTP error),
// --garbage (a body that is not Base64), --huge BYTES (a body that large),
// --wrap (Base64 in 76-character lines with white space around, as some servers send).
// On start it prints "listening on 127.0.0.1:PORT" (port 0 picks a free one).

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

#include "ads/Crypt.h"
#include "ads/Settings.h"

namespace {

struct Options {
    std::string settingsPath, keyFile, configPath, appsPath, host = "127.0.0.1";
    int port = 8787;
    int delayMs = 0;
    int status = 200;
    bool garbage = false;
    bool wrap = false;
    long long hugeBytes = 0;
};

// A signal handler receives only the signal number, so the server has to be reachable through a
// global. It points at a local of main and is set before the handlers are installed.
httplib::Server* gServer = nullptr;

// Stopping the server makes listen_after_bind in main return, which lets the process end with exit
// code 0.
void Stop(int) {
    if (gServer) gServer->stop();
}

// Binary mode keeps the bytes exactly as stored, since they are encrypted as they are. False means
// that the file could not be opened; an empty file gives true and an empty string.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Usage() {
    std::cerr << "usage: config-service (--settings FILE | --key-file FILE) --config FILE --apps FILE\n"
                 "                      [--port N] [--delay-ms N] [--status CODE] [--garbage] [--huge BYTES] "
                 "[--wrap]\n";
    return 2;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves i past it. For "--config --apps
        // x", configPath becomes "--apps" and the leftover "x" is then refused as unknown. At the
        // end of the line it yields an empty string, which a numeric option turns into 0.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--settings")
            o.settingsPath = value();
        else if (a == "--key-file")
            o.keyFile = value();
        else if (a == "--config")
            o.configPath = value();
        else if (a == "--apps")
            o.appsPath = value();
        else if (a == "--port")
            o.port = std::atoi(value().c_str());
        else if (a == "--delay-ms")
            o.delayMs = std::atoi(value().c_str());
        else if (a == "--status")
            o.status = std::atoi(value().c_str());
        else if (a == "--huge")
            o.hugeBytes = std::atoll(value().c_str());
        else if (a == "--garbage")
            o.garbage = true;
        else if (a == "--wrap")
            o.wrap = true;
        else
            return false;
    }
    // One key source and both answer files are required; a path option given without a value stays
    // empty and fails here too.
    return (!o.settingsPath.empty() || !o.keyFile.empty()) && !o.configPath.empty() && !o.appsPath.empty();
}

// The key file wins when both sources are given. Its trailing line ends are dropped, because an
// editor's final newline would otherwise become part of the key; spaces are kept.
bool LoadKey(const Options& o, std::string& key) {
    if (!o.keyFile.empty()) {
        if (!ReadFile(o.keyFile, key)) return false;
        while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
        return true;
    }
    auto settings = wp::Settings::Load(o.settingsPath);
    if (!settings || !settings->Has("config_key")) return false;
    key = settings->Get("config_key");
    return true;
}

// Prints each field of the query on its own line. The device name may carry
// '&' or '=' of its own, so this is for reading, not for parsing.
void LogQuery(const std::string& query) {
    std::cout << "query:";
    std::size_t from = 0;
    // The test is <= so that an empty last field still gets its line. For "a=1&b" (size 5), from
    // goes 0, 4, 6 and the loop ends after two fields.
    while (from <= query.size()) {
        std::size_t amp = query.find('&', from);
        if (amp == std::string::npos) amp = query.size();
        std::cout << "\n  " << query.substr(from, amp - from);
        from = amp + 1;
    }
    std::cout << std::endl;
}

// Cuts the text into 76-character lines, so 200 characters become lines of 76, 76 and 48. substr
// shortens the last piece by itself.
std::string Wrapped(const std::string& base64) {
    std::string out = "  \r\n";
    for (std::size_t i = 0; i < base64.size(); i += 76) out += base64.substr(i, 76) + "\r\n";
    return out + "\t ";
}

// Compares only at the start of the query or just after an '&', so "action" does not match inside
// "xaction=". The first match wins, and a missing field gives an empty string.
std::string Field(const std::string& query, const std::string& name) {
    std::string prefix = name + "=";
    for (std::size_t at = 0; at < query.size();) {
        if (query.compare(at, prefix.size(), prefix) == 0) {
            at += prefix.size();
            // In "id=7&action=config" the value starts at 12 and no '&' follows; npos - 12 is
            // still a huge count, which substr cuts to the end, giving "config".
            return query.substr(at, query.find('&', at) - at);
        }
        at = query.find('&', at);
        if (at == std::string::npos) break;
        ++at;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return Usage();
    std::string key, config, apps;
    if (!LoadKey(o, key)) {
        std::cerr << "config-service: no configuration key\n";
        return 1;
    }
    if (!ReadFile(o.configPath, config) || !ReadFile(o.appsPath, apps)) {
        std::cerr << "config-service: cannot read the answer files\n";
        return 1;
    }
    // Both answers are encrypted once, before the server starts, so a changed file or key takes
    // effect only after a restart.
    auto sealedConfig = wp::Crypt::Encrypt(config, key);
    auto sealedApps = wp::Crypt::Encrypt(apps, key);
    if (!sealedConfig.ok() || !sealedApps.ok()) {
        std::cerr << "config-service: " << wp::ToString(sealedConfig.error) << "\n";
        return 1;
    }

    httplib::Server server;
    // The handler captures main's locals by reference, which holds because listen_after_bind
    // blocks main while requests are served. httplib may run handlers on several threads at once,
    // so the shared texts and options must stay read-only here.
    server.Get("/game/", [&](const httplib::Request& req, httplib::Response& res) {
        // The delay comes before anything else, so every answer is late, the error ones included.
        if (o.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
        wp::CryptResult query = wp::Crypt::Decrypt(req.get_param_value("i"), key);
        // Checked ahead of the failure options: a query that does not decrypt gets 400 even when
        // --status asks for another code.
        if (!query.ok()) {
            std::cout << "bad query: " << wp::ToString(query.error) << std::endl;
            res.status = 400;
            res.set_content("bad query", "text/plain");
            return;
        }
        // Decrypted text can end in zero fill, so it is cut at the first NUL. Without one, find
        // returns npos and the whole text is kept.
        std::string plain = query.text.substr(0, query.text.find('\0'));
        LogQuery(plain);
        // The failure options are tried in a fixed order, status, then garbage, then huge, and the
        // first one set decides the answer. The query has been logged by then.
        if (o.status != 200) {
            res.status = o.status;
            res.set_content("failure on request", "text/plain");
            return;
        }
        if (o.garbage) {
            res.set_content("<html>this is not the configuration</html>", "text/html");
            return;
        }
        if (o.hugeBytes > 0) {
            res.set_content(std::string(static_cast<std::size_t>(o.hugeBytes), 'A'), "text/plain");
            return;
        }
        std::string action = Field(plain, "action");
        // Wrapping applies only to the two real answers, not to the error or failure bodies.
        auto body = [&](const std::string& b64) { return o.wrap ? Wrapped(b64) : b64; };
        if (action == "config")
            res.set_content(body(sealedConfig.text), "text/plain");
        else if (action == "apps")
            res.set_content(body(sealedApps.text), "text/plain");
        else {
            // A query without an action field also ends here, since Field returns an empty string
            // for it.
            res.status = 400;
            res.set_content("unknown action", "text/plain");
        }
    });

    int port = o.port;
    if (port == 0)
        port = server.bind_to_any_port(o.host);
    else if (!server.bind_to_port(o.host, port))
        port = -1;
    // bind_to_any_port returns a negative number on failure and the fixed-port branch sets -1, so
    // one test covers both.
    if (port <= 0) {
        std::cerr << "config-service: cannot listen on " << o.host << "\n";
        return 1;
    }
    gServer = &server;
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    // Printed once the port is bound, so a script that waits for this line can read the real
    // number after --port 0. endl flushes it even into a pipe.
    std::cout << "listening on " << o.host << ":" << port << std::endl;
    server.listen_after_bind();
    return 0;
}
