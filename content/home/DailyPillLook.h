#pragma once

#include "engine/Behaviour.h"

namespace wp {

class Element;
struct Sprite;

// The daily board's pill says whether today's ranked attempt is done.
class DailyPillLook : public Behaviour {
  public:
    static constexpr const char* kOpen = "DAILY BOARD";
    static constexpr const char* kPlayed = "DAILY: PLAYED";
    const Sprite* open = nullptr;
    const Sprite* played = nullptr;
    Element* caption = nullptr;
    void Update() override;
};

}  // namespace wp
