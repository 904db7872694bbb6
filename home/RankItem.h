#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"

namespace wp {

class Element;
struct Sprite;

// One row of a leaderboard list on the home screen.
class RankItem : public Behaviour {
  public:
    Element* txtStRank = nullptr;  // left as the scene labels it
    Element* txtScoreUse = nullptr;
    Element* txtNameUse = nullptr;
    Element* imgProfile = nullptr;

    void GetRankItem(std::int32_t rank, std::int64_t score, std::string name,
                     std::shared_ptr<const Sprite> picture);

  private:
    // Keeps the picture alive while the row shows it, whatever the list does meanwhile.
    std::shared_ptr<const Sprite> picture_;
};

}  // namespace wp
