#pragma once

#include "board/DistanceCat.h"
#include "engine/Behaviour.h"

namespace wp {

// Picks the layout record for the screen the game runs on.
class FixScreen : public Behaviour {
  public:
    static inline FixScreen* Instance = nullptr;

    DistanceCat catDistance720x1280;
    DistanceCat catDistance768x1280;
    DistanceCat catDistance720x1440;
    DistanceCat catDistance900x1600;
    DistanceCat catDistance1080x2220;
    DistanceCat catDistance1080x2160;
    DistanceCat catDistance1080x1920;
    DistanceCat catDistance1440x2560;
    DistanceCat catDistance1440x2880;
    DistanceCat catDistance1440x2960;
    DistanceCat catDistance1440x3040;
    DistanceCat catDistance1536x2048;
    DistanceCat catDistance1536x1952;
    DistanceCat catDistance1600x2560;
    DistanceCat catDistance1800x2560;
    DistanceCat catDistance768x1184;
    DistanceCat catDistance800x1280;
    DistanceCat catDistance810x1440;
    DistanceCat catDistance1080x2191;

    void Awake() override;
    void OnDestroy() override;

    const DistanceCat& CatMap() const;
    // The choice for a screen of w x h pixels.
    const DistanceCat& CatMapFor(int w, int h) const;
};

}  // namespace wp
