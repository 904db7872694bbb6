#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdsInfo.h"
#include "ads/CrossPromotion.h"

namespace wp {

// The one place JSON is read. A document ends at its first U+0000 (what the
// cipher's zero fill leaves behind); a missing or mistyped member reads empty;
// a text that is not a JSON object gives none.
class ConfigReader {
  public:
    static std::optional<AdsInfo> ReadAdsInfo(std::string_view text);
    // As above, but none unless "network" is an object: what the service
    // answers must at least have the record's shape.
    static std::optional<AdsInfo> ReadServedAdsInfo(std::string_view text);
    static std::optional<CrossPromotion> ReadCrossPromotion(std::string_view text);
    // A settings object, flattened: nested members as "outer.inner", scalars as text.
    static std::optional<std::map<std::string, std::string>> ReadSettings(std::string_view text);
};

}  // namespace wp
