#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Sprite.h"

namespace wp {

// One loaded leaderboard entry. The picture is shared with whatever row shows
// it, so a reload of the list cannot pull it from under an image.
struct PlayGameLeaderboardData {
    std::string user_id;
    std::int64_t score = 0;
    std::int32_t rank = 0;
    std::string username;
    std::shared_ptr<const Sprite> profile;

    PlayGameLeaderboardData() = default;
    PlayGameLeaderboardData(std::string id, std::int64_t score_, std::int32_t rank_, std::string username_,
                            std::shared_ptr<const Sprite> picture)
        : user_id(std::move(id)),
          score(score_),
          rank(rank_),
          username(std::move(username_)),
          profile(std::move(picture)) {}
};

}  // namespace wp
