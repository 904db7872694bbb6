#include "server/ServerSettings.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

namespace wp::server {

namespace {

using nlohmann::json;

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string::npos) comma = text.size();
        if (comma > from) out.push_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    return out;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int ToInt(const std::string& v) {
    std::size_t used = 0;
    int n = std::stoi(v, &used);
    if (used != v.size()) throw std::invalid_argument(v);
    return n;
}

// One table for the settings file and the flags: each name sets one field from text.
using Setter = std::function<void(ServerSettings&, const std::string&)>;
const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> table = {
        {"listen", [](ServerSettings& s, const std::string& v) { s.listen = v; }},
        {"redis",
         [](ServerSettings& s, const std::string& v) {
             s.redis.direct = v;
             s.redis.sentinels.clear();
         }},
        {"sentinel",
         [](ServerSettings& s, const std::string& v) {
             s.redis.sentinels = SplitList(v);
             s.redis.direct.clear();
         }},
        {"master", [](ServerSettings& s, const std::string& v) { s.redis.masterName = v; }},
        {"redis_timeout_ms",
         [](ServerSettings& s, const std::string& v) {
             s.redis.timeout = std::chrono::milliseconds(ToInt(v));
         }},
        {"key_file", [](ServerSettings& s, const std::string& v) { s.keyFile = v; }},
        {"leaderboards", [](ServerSettings& s, const std::string& v) { s.leaderboards = SplitList(v); }},
        {"threads", [](ServerSettings& s, const std::string& v) { s.threads = ToInt(v); }},
        {"wait_replicas", [](ServerSettings& s, const std::string& v) { s.waitReplicas = ToInt(v); }},
        {"wait_timeout_ms", [](ServerSettings& s, const std::string& v) { s.waitTimeoutMs = ToInt(v); }},
        {"score_limit", [](ServerSettings& s, const std::string& v) { s.scoreLimit = ToInt(v); }},
        {"score_window_seconds",
         [](ServerSettings& s, const std::string& v) { s.scoreWindowSeconds = ToInt(v); }},
        {"events_cap", [](ServerSettings& s, const std::string& v) { s.eventsCap = ToInt(v); }},
        {"verbose", [](ServerSettings& s, const std::string& v) { s.verbose = v == "true" || v == "1"; }},
        {"read_replicas",
         [](ServerSettings& s, const std::string& v) { s.readReplicas = v == "true" || v == "1"; }},
    };
    return table;
}

bool Apply(ServerSettings& s, const std::string& name, const std::string& value, std::string& error) {
    auto it = Setters().find(name);
    if (it == Setters().end()) {
        error = "unknown setting " + name;
        return false;
    }
    try {
        it->second(s, value);
    } catch (const std::exception&) {
        error = "setting " + name + " wants a number, not " + value;
        return false;
    }
    return true;
}

bool LoadSettingsFile(const std::string& path, ServerSettings& s, std::string& error) {
    std::string text;
    if (!ReadFile(path, text)) {
        error = "cannot read " + path;
        return false;
    }
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        error = path + " is not a JSON object";
        return false;
    }
    for (auto& [name, v] : doc.items()) {
        std::string value;
        if (v.is_string())
            value = v.get<std::string>();
        else if (v.is_array())
            for (auto& item : v) value += (value.empty() ? "" : ",") + item.get<std::string>();
        else
            value = v.dump();
        if (!Apply(s, name, value, error)) return false;
    }
    return true;
}

}  // namespace

std::string Usage() {
    return "usage: whiskerpop-server [--settings FILE] [--listen HOST:PORT] [--redis HOST:PORT|unix:PATH]\n"
           "                         [--sentinel HOST:PORT,... --master NAME] [--key-file FILE]\n"
           "                         [--read-replicas] [--threads N] [--wait-replicas N] [--wait-timeout-ms "
           "N]\n"
           "                         [--score-limit N] [--score-window-seconds N] [--events-cap N] "
           "[--verbose]\n"
           "       whiskerpop-server [same options] load-config DIR\n";
}

std::optional<ParsedCommand> ParseCommandLine(int argc, char** argv, std::string& error) {
    ParsedCommand out;
    std::vector<std::string> args(argv + 1, argv + argc);
    // The settings file first, wherever it stands, so flags override it.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--settings" && !LoadSettingsFile(args[i + 1], out.settings, error))
            return std::nullopt;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "load-config" && i + 1 < args.size()) {
            out.loadConfigDir = args[++i];
        } else if (a == "--verbose") {
            out.settings.verbose = true;
        } else if (a == "--read-replicas") {
            out.settings.readReplicas = true;
        } else if (a.rfind("--", 0) == 0 && i + 1 < args.size()) {
            std::string name = a.substr(2), value = args[++i];
            for (char& c : name)
                if (c == '-') c = '_';
            if (name != "settings" && !Apply(out.settings, name, value, error)) return std::nullopt;
        } else {
            error = "unexpected argument " + a;
            return std::nullopt;
        }
    }
    if (!out.settings.keyFile.empty()) {
        if (!ReadFile(out.settings.keyFile, out.settings.configKey)) {
            error = "cannot read the key file " + out.settings.keyFile;
            return std::nullopt;
        }
        while (!out.settings.configKey.empty() &&
               (out.settings.configKey.back() == '\n' || out.settings.configKey.back() == '\r'))
            out.settings.configKey.pop_back();
    }
    // WAIT blocks for its own timeout; the connection must not give up before it does.
    if (out.settings.waitReplicas > 0)
        out.settings.redis.timeout += std::chrono::milliseconds(out.settings.waitTimeoutMs);
    if (!out.settings.redis.sentinels.empty() && out.settings.redis.masterName.empty()) {
        error = "--sentinel needs --master";
        return std::nullopt;
    }
    if (out.settings.readReplicas && out.settings.redis.sentinels.empty()) {
        error = "--read-replicas finds the replicas through --sentinel";
        return std::nullopt;
    }
    return out;
}

}  // namespace wp::server
