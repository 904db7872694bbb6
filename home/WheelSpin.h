#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "home/RewardDisPlay.h"

namespace wp {

class Button;
class Element;
struct Sprite;

// The lucky wheel panel: one spin a day, the prize credited the moment the
// wheel starts turning, then a prize-won panel with a plain and a doubled claim.
class WheelSpin : public Behaviour {
  public:
    static constexpr int kSegments = 8;
    // The wheel rests this much short of a segment's angle, three turns on.
    static constexpr int kRestOffset = -23;
    static constexpr int kExtraTurns = 1080;
    static constexpr float kRewardHomeY = 72;

    // Wired by the scene.
    Button* btnSpin = nullptr;
    Element* WheelImg = nullptr;
    Element* panelGif = nullptr;
    RewardDisPlay rewardDisplay;
    Element* ItemGet = nullptr;
    Element* txtNumItem = nullptr;
    std::array<int, kSegments> radian = {360, 405, 450, 495, 540, 585, 630, 670};
    std::array<int, kSegments> NumItemGet = {50, 1, 20, 1, 10, 1, 100, 1};
    std::array<int, kSegments> ArrayNumItemGet = {};
    std::array<const Sprite*, kSegments> spItem = {};
    std::array<float, kSegments> timeRotation = {1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.2f, 2.4f, 2.6f};
    bool IsRotation = false;
    const Sprite* imgItem = nullptr;
    int numItem = 0;

    void OnEnable() override;

    void CheckButtonSpin();
    void OnClickStartWheelRotation();
    void ActionClickRotationWheel();
    void OnClickClaimReward();
    void OnClickClaimRewardX2();
    void SetRewardItem(const Sprite* sprite, int amount);
    void OnClosePanelGif();

    // The segment a draw r in [0, 100) lands on.
    static int SegmentFor(int r);
    // The preference key a segment's prize is credited to.
    static std::string_view KeyFor(int segment);
    // Where the wheel turns to for a segment: counter-clockwise degrees, not wrapped.
    float RestAngle(int segment) const;

  private:
    Routine TimeActiveGif();
    void ClaimDoubled();
    // Ends with the component, so a late ad callback finds it gone.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace wp
