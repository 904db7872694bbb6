/*
 * Runs the prize wheel. A random draw picks a segment, and that index then selects the key,
 * amount, icon and angle, so the tables indexed by segment must keep one order. The prize is paid
 * at once; the turn, the prize panel and the flying reward only display it. WHEEL in the store
 * refuses another spin while it is not 0, and a reward video pays the same prize again.
 */
#include "home/WheelSpin.h"

#include <string>

#include "ads/APIHelper.h"
#include "audio/Audiomanager.h"
#include "board/PlayerStats.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "gameui/UIGame.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

// One run of draws that gives the same segment. Together the bands must cover 0 to 99 without a
// gap, and their widths set the odds: segment 4 takes 33 of the 100 values, segment 7 takes 1 + 1
// + 4 = 6.
struct Band {
    int from, to;  // inclusive
    int segment;
};

// Not in segment order: 10 and 85 are carved out of their neighbours for segment 7.
constexpr Band kBands[] = {
    {0, 9, 0},   {10, 10, 7}, {11, 30, 2}, {31, 63, 4}, {64, 70, 6},
    {71, 84, 1}, {85, 85, 7}, {86, 90, 3}, {91, 95, 5}, {96, 99, 7},
};

constexpr std::string_view kKeys[WheelSpin::kSegments] = {
    StringData::COIN, StringData::PAWITEM,  StringData::COIN, StringData::RAINBOWITEM,
    StringData::COIN, StringData::BOMBITEM, StringData::COIN, StringData::RERANGEITEM,
};

}  // namespace

int WheelSpin::SegmentFor(int r) {
    for (const Band& b : kBands)
        if (r >= b.from && r <= b.to) return b.segment;
    return kBands[0].segment;  // r outside [0, 100) is a caller's mistake; keep the commonest prize
}

std::string_view WheelSpin::KeyFor(int segment) {
    // Not range-checked: segment must be 0 to kSegments - 1.
    return kKeys[segment];
}

float WheelSpin::RestAngle(int segment) const {
    return static_cast<float>(radian[segment] + kRestOffset + kExtraTurns);
}

void WheelSpin::OnEnable() {
    CheckButtonSpin();
    if (rewardDisplay.reward) rewardDisplay.reward->SetActive(false);
}

void WheelSpin::CheckButtonSpin() {
    if (btnSpin) btnSpin->interactable = PreferenceStore::GetInt(StringData::WHEEL) == 0;
}

void WheelSpin::OnClickStartWheelRotation() {
    LogEvent("SPIN");
    Audiomanager::PlayClickButtonSoundClick();
    if (IsRotation || PreferenceStore::GetInt(StringData::WHEEL) != 0) return;
    // Cleared only after the check above, so a refused click keeps the amount ClaimDoubled may
    // still pay. Without the clearing, an earlier prize would be paid again along with the next
    // one.
    ArrayNumItemGet.fill(0);
    PreferenceStore::AddInt(StringData::WHEEL, 1);
    ActionClickRotationWheel();
}

void WheelSpin::ActionClickRotationWheel() {
    IsRotation = true;
    const int s = SegmentFor(Random::Range(0, 100));
    if (ItemGet && ItemGet->GetImage()) ItemGet->GetImage()->sprite = spItem[s];
    if (txtNumItem && txtNumItem->GetText())
        txtNumItem->GetText()->text = "+" + std::to_string(NumItemGet[s]);
    // Credited before the wheel turns: leaving now loses nothing.
    PlayerStats::Credit(KeyFor(s), NumItemGet[s]);
    ArrayNumItemGet[s] = NumItemGet[s];
    imgItem = spItem[s];
    numItem = NumItemGet[s];
    if (WheelImg) {
        GetEngine()
            .Tweens()
            .Rotate(*WheelImg, RestAngle(s), timeRotation[s])
            .SetEase(Ease::OutCubic)
            .OnComplete([this] { StartRoutine(TimeActiveGif()); });
    }
    IsRotation = false;
}

Routine WheelSpin::TimeActiveGif() {
    // The button greys only now, after the turn; until then the WHEEL check refuses further
    // clicks.
    CheckButtonSpin();
    co_await Seconds(0.5f);
    if (!panelGif) co_return;
    panelGif->SetActive(true);
    GetEngine().Tweens().Fade(*panelGif, 0.9f, 0.5f).SetEase(Ease::OutCirc);
}

void WheelSpin::OnClickClaimReward() {
    LogEvent("SPIN_NOMARL_CLAIM");
    // Pays nothing: the prize was credited when the spin began.
    SetRewardItem(imgItem, numItem);
    OnClosePanelGif();
}

void WheelSpin::OnClickClaimRewardX2() {
    LogEvent("SPIN_REWARD_X2");
    Audiomanager::PlayClickButtonSoundClick();
    // The video may end after this object is gone; the weak copy then fails to lock and the
    // callback does nothing.
    std::weak_ptr<char> alive = alive_;
    const bool showing = APIHelper::Instance && APIHelper::Instance->ShowReward(
                                                    [this, alive] {
                                                        if (alive.lock()) ClaimDoubled();
                                                    },
                                                    nullptr);
    if (!showing) SayNoVideo(panelGif);
}

void WheelSpin::ClaimDoubled() {
    OnClosePanelGif();
    // For a prize of 5 the display shows 10: the 5 credited at the spin plus the 5 credited below.
    SetRewardItem(imgItem, numItem * 2);
    // Only the segment won holds an amount, so this pays the prize a second time.
    for (int s = 0; s < kSegments; ++s)
        if (ArrayNumItemGet[s] != 0) PlayerStats::Credit(KeyFor(s), ArrayNumItemGet[s]);
}

void WheelSpin::SetRewardItem(const Sprite* sprite, int amount) {
    if (rewardDisplay.img && rewardDisplay.img->GetImage()) rewardDisplay.img->GetImage()->sprite = sprite;
    if (rewardDisplay.txt && rewardDisplay.txt->GetText())
        rewardDisplay.txt->GetText()->text = std::to_string(amount);
}

void WheelSpin::OnClosePanelGif() {
    Audiomanager::PlayClickButtonSoundClick();
    if (!panelGif) return;
    GetEngine().Tweens().Fade(*panelGif, 0, 0.15f).SetEase(Ease::OutCirc).OnComplete([this] {
        panelGif->SetActive(false);
        Element* reward = rewardDisplay.reward;
        if (!reward) return;
        reward->SetActive(true);
        GetEngine()
            .Tweens()
            .AnchorMoveY(*reward, reward->AnchoredPosition().y + 600, 2.0f)
            .SetEase(Ease::OutCirc)
            .OnComplete([this, reward] {
                // Moved back while hidden, so the next claim rises from the same place and not
                // from 600 higher.
                reward->SetActive(false);
                GetEngine().Tweens().AnchorMoveY(*reward, kRewardHomeY, 0.1f);
            });
    });
}

}  // namespace wp
