/*
 * Starts from the struct defaults and overwrites just the members that the JSON text supplies with
 * a usable type. Loading reads the whole file into memory and passes it to the parser, which walks
 * one section per service. A file that cannot be read, text that is not an object and a member of
 * the wrong type are logged and leave the defaults standing.
 */
#include "platform/services/SandboxSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace wp {

namespace {

using nlohmann::json;

// `out` is assigned only once the conversion has succeeded, so an absent or mistyped member keeps
// its default. Numbers convert among themselves without an exception: 2.7 read into an int gives
// 2.
template <typename T>
void Read(const json& obj, const char* key, T& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        Log::Error(std::string("sandbox settings: ignored member \"") + key + "\" of the wrong type");
    }
}

// The result refers into `root` or to the shared empty object, so it must not outlive `root`. An
// absent section and one that is not an object both read as having no members.
const json& Section(const json& root, const char* key) {
    static const json empty = json::object();
    auto it = root.find(key);
    return it != root.end() && it->is_object() ? *it : empty;
}

void ReadNetwork(const json& s, AdNetworkSandbox& n) {
    Read(s, "latency", n.latency);
    Read(s, "failMessage", n.failMessage);
    const json& fill = Section(s, "fill");
    Read(fill, "interstitial", n.fillInterstitial);
    Read(fill, "banner", n.fillBanner);
    Read(fill, "reward", n.fillReward);
}

}  // namespace

SandboxSettings ParseSandboxSettings(std::string_view text, std::string_view source) {
    SandboxSettings s;
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("sandbox settings: " + std::string(source) + " is not a JSON object; using the defaults");
        return s;
    }
    ReadNetwork(Section(root, "admob"), s.admob);
    ReadNetwork(Section(root, "facebook"), s.facebook);
    const json& unity = Section(root, "unity");
    Read(unity, "latency", s.unity.latency);
    Read(unity, "fill", s.unity.fill);
    Read(unity, "showResult", s.unity.showResult);
    const json& analytics = Section(root, "analytics");
    Read(analytics, "dependencyStatus", s.analytics.dependencyStatus);
    Read(analytics, "checkMilliseconds", s.analytics.checkMilliseconds);
    const json& games = Section(root, "gameServices");
    Read(games, "signIn", s.gameServices.signIn);
    Read(games, "answerFrames", s.gameServices.answerFrames);
    Read(games, "pictureFrames", s.gameServices.pictureFrames);
    Read(games, "rivals", s.gameServices.rivals);
    return s;
}

SandboxSettings LoadSandboxSettings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("sandbox settings: cannot read " + path + "; using the defaults");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSandboxSettings(text.str(), path);
}

}  // namespace wp
