#pragma once

#include <string>

namespace wp {

// A player's profile picture, drawn by us: a cat face on a round badge whose
// colours come from the player's id, so a player keeps the same picture.
std::string AvatarSvg(const std::string& playerId);

}  // namespace wp
