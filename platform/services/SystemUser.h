#pragma once

#include <string>

namespace wp {

// The name of the user running the game, for a player who has set none.
std::string SystemUserName();

}  // namespace wp
