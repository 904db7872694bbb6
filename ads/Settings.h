#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

// The game's settings file (assets/settings.json): what is a setting rather
// than code. Nested members are reached as "outer.inner".
class Settings {
  public:
    static std::optional<Settings> Load(const std::string& path);
    static std::optional<Settings> FromText(std::string_view text);

    bool Has(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback) const;

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace wp
