#pragma once

#include <string_view>

namespace wp {

// Tutorial-done flags. Lower case on purpose: "catpaw" is a key of its own,
// unrelated to the paw effect's pool name "CATPAW".
struct DataTutorials {
    static constexpr std::string_view BOMB = "bomtutorial";
    static constexpr std::string_view EXCHANGE = "exchangetutorial";
    static constexpr std::string_view CATPAW = "catpaw";
    static constexpr std::string_view CATRAINBOW = "catrainbow";
};

}  // namespace wp
