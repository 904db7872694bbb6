/*
 * Reads settings text into a flat map of strings and answers lookups from it, with the caller's
 * fallback for an absent key.
 */
#include "ads/Settings.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "ads/ConfigReader.h"

namespace wp {

// The result is empty both when the file can't be opened and when the reader rejects its text.
std::optional<Settings> Settings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromText(text);
}

std::optional<Settings> Settings::FromText(std::string_view text) {
    auto values = ConfigReader::ReadSettings(text);
    if (!values) return std::nullopt;
    Settings s;
    s.values_.insert(values->begin(), values->end());
    return s;
}

bool Settings::Has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    int v = 0;
    const std::string& s = it->second;
    // from_chars takes no leading space or plus sign, and the end check refuses trailing text:
    // "42" gives 42, while "42px" or a number too large for int gives the fallback.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() ? v : fallback;
}

}  // namespace wp
