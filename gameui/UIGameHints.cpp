/*
 * Tells the player how the level stands, through the goal bar, the level banner, the time bar with
 * its time's-up sign, and purchases flying to their buttons. Level and target come from the store
 * and SCORE::Target, and an absent scene element just drops its part. LoadImgBarTime leads to
 * ShowTimesUp once the seconds reach zero. The animations kill the element's running tweens before
 * they start, because an older one would still move or hide it.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "board/GameState.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Translations.h"
#include "gameui/UIGame.h"
#include "persistence/ModePair.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

constexpr float kIntroSlide = 0.4f, kIntroHold = 1.6f, kIntroAway = 1300;

}  // namespace

// The level starts where the last target was; a player already past it sees
// the bar start that much further on.
void UIGame::ShowGoalProgress(int score) {
    if (!goalBar || !goalBar->GetImage()) return;
    const int level = PreferenceStore::GetInt(ModePairs::LEVEL.Current());
    // With a start of 1000 and a target of 3000, a score of 1500 fills (1500 - 1000) / 2000 = a
    // quarter; a score below the start is held at 0. Targets must rise from level to level, as
    // their difference is the divisor.
    const int start = level > 0 ? SCORE::Target(level - 1) : 0, target = SCORE::Target(level);
    goalBar->GetImage()->fillAmount =
        std::clamp(static_cast<float>(score - start) / static_cast<float>(target - start), 0.0f, 1.0f);
}

void UIGame::ShowLevelIntro() {
    if (!levelIntro) return;
    // The stored level counts from 0, so a stored 2 reads "LEVEL 3".
    const int level = PreferenceStore::GetInt(ModePairs::LEVEL.Current());
    SetLabel(txtLevelIntro, DailyPlay::inPlay
                                ? Tr("DAILY BOARD \u2014 reach %d", SCORE::Target(level))
                                : Tr("LEVEL %d \u2014 reach %d", level + 1, SCORE::Target(level)));
    // Slides across, never scaled: its text is drawn once for the level.
    Element* e = levelIntro;
    auto& tw = GetEngine().Tweens();
    tw.Kill(*e);
    e->SetAnchoredPosition({-kIntroAway, e->AnchoredPosition().y});
    e->SetActive(true);
    // In for 0.4 s, held for 1.6 s, out for 0.4 s: hidden again after 2.4 s.
    tw.AnchorMoveX(*e, 0, kIntroSlide).SetEase(Ease::OutCubic).OnComplete([e] {
        e->GetEngine().Tweens().AnchorMoveX(*e, kIntroAway, kIntroSlide).SetDelay(kIntroHold).OnComplete([e] {
            e->SetActive(false);
        });
    });
}

void UIGame::ShowTimesUp() {
    if (timesUpShown_) return;
    // LoadImgBarTime asks again on each call at zero seconds; the flag keeps the sign to one
    // showing.
    timesUpShown_ = true;
    if (!timesUp) return;
    Element* e = timesUp;
    auto& tw = GetEngine().Tweens();
    tw.Kill(*e);
    e->localScale = {0, 0, 1};
    e->SetActive(true);
    tw.Scale(*e, 1.0f, 0.3f).SetEase(Ease::OutCirc).OnComplete([e] {
        e->GetEngine().Tweens().Scale(*e, 0.0f, 0.25f).SetDelay(1.6f).OnComplete([e] {
            e->SetActive(false);
        });
    });
}

void UIGame::FlyPurchase(const Sprite* icon, int items, Element* button) {
    if (!purchaseFly || !button) return;
    Element& e = *purchaseFly;
    if (Element* img = e.Find("Icon"); img && img->GetImage()) img->GetImage()->sprite = icon;
    SetLabel(e.Find("Amount"), FormatReward(items));
    auto& tw = GetEngine().Tweens();
    tw.Kill(e);
    e.SetAnchoredPosition({0, 0});
    e.localScale = {1, 1, 1};
    e.SetActive(true);
    tw.Scale(e, 0.5f, 0.7f).SetEase(Ease::OutCubic);
    tw.Move(e, button->Position(), 0.7f).SetEase(Ease::OutCubic).OnComplete([&e, button] {
        e.SetActive(false);
        e.GetEngine().Tweens().ShakeScale(*button, 0.3f, 0.25f, 8, 90, true);
    });
}

void UIGame::LoadImgBarTime(float time) {
    if (loadTimeCoown && loadTimeCoown->GetImage()) loadTimeCoown->GetImage()->fillAmount = time;
    // The argument is the fraction of TimeSecon left: 0.25 of 120 gives 30 seconds, which already
    // counts as a warning. Rounding means that under half a second shows 0 and brings up the sign.
    const int seconds = static_cast<int>(std::lround(time * TIMEGAME::TimeSecon));
    // Plain seconds: a number is drawn from its digits, so the label costs no new text each second.
    SetLabel(timeLeft, FormatNumber(std::max(seconds, 0)));
    // Worked out afresh on each call, so the normal colours return if time is gained.
    const bool warning = seconds <= kWarningSeconds;
    if (loadTimeCoown && loadTimeCoown->GetImage())
        loadTimeCoown->GetImage()->color = warning ? kWarningColour : kTimeColour;
    if (timeLeft && timeLeft->GetText())
        timeLeft->GetText()->color = warning ? kWarningColour : Color::White();
    if (seconds <= 0) ShowTimesUp();
}

}  // namespace wp
