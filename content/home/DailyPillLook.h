#pragma once

#include "engine/Behaviour.h"
#include "engine/Translations.h"

namespace wp {

class Element;
struct Sprite;

// The daily board's pill says whether today's ranked attempt is done.
class DailyPillLook : public Behaviour {
  public:
    static constexpr std::string_view kOpen = TrNoop("DAILY BOARD");
    static constexpr std::string_view kPlayed = TrNoop("DAILY: PLAYED");
    const Sprite* open = nullptr;
    const Sprite* played = nullptr;
    Element* caption = nullptr;
    void Update() override;
};

}  // namespace wp
