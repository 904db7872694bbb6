/*
 * Turns configuration text into plain records in two steps. ParseObject first yields a JSON tree
 * or nothing, and a reader passes that nothing straight on. The record readers then pick members
 * by name through Member, Text and List, which absorb absent or wrongly typed values, so no reader
 * needs checks of its own for them. ReadSettings uses Flatten instead, which keeps whatever names
 * it meets. The readers share no changing state.
 */
#include "ads/ConfigReader.h"

#include <nlohmann/json.hpp>

namespace wp {

namespace {

using nlohmann::json;

// No document of ours nests this deep; deeper ones are refused, since reading
// a nested member (and writing one back as text) recurses once per level.
constexpr int kMaxDepth = 64;

std::optional<json> ParseObject(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    bool tooDeep = false;
    // The final false makes malformed text come back as a discarded value and not as an exception.
    // The callback sets the flag at the first level beyond the limit and refuses every value after
    // it.
    json doc = json::parse(
        text.begin(), text.end(),
        [&tooDeep](int depth, json::parse_event_t, json&) {
            tooDeep = tooDeep || depth > kMaxDepth;
            return !tooDeep;
        },
        false);
    if (tooDeep || doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

// Gives a reference into obj, or to one shared null that lives as long as the program. Lookups can
// therefore be chained without checks, but the result must not outlive obj.
const json& Member(const json& obj, const char* name) {
    static const json empty;
    if (!obj.is_object()) return empty;
    auto it = obj.find(name);
    return it == obj.end() ? empty : *it;
}

std::string Text(const json& obj, const char* name) {
    const json& v = Member(obj, name);
    return v.is_string() ? v.get<std::string>() : std::string();
}

// Keeps the array's order and length: an item that is not an object still yields an entry, with
// empty fields.
template <typename T, typename F>
std::vector<T> List(const json& obj, const char* name, F read) {
    std::vector<T> out;
    const json& v = Member(obj, name);
    if (!v.is_array()) return out;
    for (const json& item : v) out.push_back(read(item));
    return out;
}

ContentAds ReadContentAds(const json& j) {
    return {Text(j, "network_type"), Text(j, "id")};
}

PromotionContent ReadPromotionContent(const json& j) {
    return {Text(j, "link"),         Text(j, "title"), Text(j, "icon"),
            Text(j, "package_name"), Text(j, "rate"),  Text(j, "install")};
}

// Recurses per nested object, so {"a":{"b":1}} ends up as "a.b" = "1". Nulls and empty objects
// leave no entry, while arrays and fractions are stored as their JSON text.
void Flatten(const json& obj, const std::string& prefix, std::map<std::string, std::string>& out) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        const json& v = it.value();
        if (v.is_object())
            Flatten(v, key, out);
        else if (v.is_string())
            out[key] = v.get<std::string>();
        else if (v.is_number_integer())
            out[key] = std::to_string(v.get<long long>());
        else if (v.is_boolean())
            out[key] = v.get<bool>() ? "true" : "false";
        else if (!v.is_null())
            out[key] = v.dump();
    }
}

}  // namespace

std::optional<AdsInfo> ConfigReader::ReadAdsInfo(std::string_view text) {
    auto doc = ParseObject(text);
    if (!doc) return std::nullopt;
    AdsInfo info;
    info.status = Text(*doc, "status");
    const json& app = Member(*doc, "app_info");
    info.app_info = {Text(app, "app_id"),       Text(app, "app_name"),     Text(app, "platform"),
                     Text(app, "package_name"), Text(app, "version_name"), Text(app, "version_code")};
    const json& net = Member(*doc, "network");
    info.network.banner = List<ContentAds>(net, "banner", ReadContentAds);
    info.network.fullscreen = List<ContentAds>(net, "fullscreen", ReadContentAds);
    info.network.reward = List<ContentAds>(net, "reward", ReadContentAds);
    return info;
}

// Looks at the shape before reading: {"status":"x"} gives none here, while ReadAdsInfo would
// return a record with empty lists. An empty "network" object passes.
std::optional<AdsInfo> ConfigReader::ReadServedAdsInfo(std::string_view text) {
    auto doc = ParseObject(text);
    if (!doc) return std::nullopt;
    auto net = doc->find("network");
    if (net == doc->end() || !net->is_object()) return std::nullopt;
    return ReadAdsInfo(text);
}

std::optional<CrossPromotion> ConfigReader::ReadCrossPromotion(std::string_view text) {
    auto doc = ParseObject(text);
    if (!doc) return std::nullopt;
    return CrossPromotion{Text(*doc, "status"), List<PromotionContent>(*doc, "apps", ReadPromotionContent)};
}

std::optional<std::map<std::string, std::string>> ConfigReader::ReadSettings(std::string_view text) {
    auto doc = ParseObject(text);
    if (!doc) return std::nullopt;
    std::map<std::string, std::string> out;
    Flatten(*doc, "", out);
    return out;
}

}  // namespace wp
