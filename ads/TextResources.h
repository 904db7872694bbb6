#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wp {

// Text resources packaged with the game, by name.
class TextResources {
  public:
    virtual ~TextResources() = default;
    virtual std::optional<std::string> LoadText(std::string_view name) = 0;
};

}  // namespace wp
