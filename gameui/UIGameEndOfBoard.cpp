/*
 * Plays out the end of a board: the stage-clear banner, the coin offer, the timed revive offer,
 * the lose panel and the reward flight. Opening an offer puts its panel in openOffer_, and a skip
 * press, the countdown or a finished video must get true from AnswerOffer before it closes or pays
 * anything. Control then goes back to CreatMap for the win, the loss or the revived board. Rewards
 * are stored first and the animations follow, so the coin label catches up with a balance that is
 * already final.
 */
#include <algorithm>
#include <string>

#include "ads/APIHelper.h"
#include "audio/Audiomanager.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/PlayerStats.h"
#include "board/Rounding.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Translations.h"
#include "gameui/BestScoreReports.h"
#include "gameui/ItemSlots.h"
#include "gameui/REWARD.h"
#include "gameui/UIGame.h"
#include "persistence/ModePair.h"
#include "persistence/StringData.h"

namespace wp {

// ---- the end of a board ----------------------------------------------------

namespace {

// Leaving an offer without its video may bring an interstitial; the game never waits for it.
void InterstitialOnSkip() {
    if (APIHelper::Instance) APIHelper::Instance->ShowInterstitial([] { LogEvent("FULL_BANNER"); });
}

bool ShowVideo(Callback<void()> finish, Callback<void()> unrewarded = {}) {
    return APIHelper::Instance && APIHelper::Instance->ShowReward(std::move(finish), std::move(unrewarded));
}

}  // namespace

void SayNoVideo(Element* panel) {
    Log::Info("No rewarded video is ready");
    if (Element* info = panel ? panel->FindDeep("Info") : nullptr)
        SetLabel(info, Tr("No video yet, try again soon"));
}

namespace {

std::string CountdownText(float seconds) {
    return Tr("CONTINUE(%d)", RoundHalfEven(seconds));
}

}  // namespace

// The first answer clears openOffer_, so a second one gets false and pays nothing. The null test
// matters: with no offer open, a missing panel would otherwise equal openOffer_ and pass as an
// answer.
bool UIGame::AnswerOffer(Element* panel) {
    if (!panel || openOffer_ != panel) return false;
    openOffer_ = nullptr;
    return true;
}

void UIGame::checkGameWin() {
    // Judged on the score shown, so the banner comes as the label reaches the target.
    if (ShownScore() < SCORE::Target(PreferenceStore::GetInt(ModePairs::LEVEL.Current()))) return;
    if (GAMEINFO::CLEAR) return;
    // Latched, so later calls on the same board neither replay the sound nor restart the banner.
    GAMEINFO::CLEAR = true;
    Audiomanager::PlaySoundClearStart();
    GameWin();
}

// The banner pops up in the middle of the screen, then settles where the
// scene rests it, out of the board's way: play goes on under it.
void UIGame::GameWin() {
    if (!stagePanel) return;
    Element& banner = stagePanel->Children().empty() ? *stagePanel : *stagePanel->Children().front();
    // Position and scale are read once, before the first animation moves them; on a later show the
    // banner may have been stopped halfway, and that would become its rest.
    if (!stageRestKnown_) {
        stageRestKnown_ = true;
        stageRest_ = banner.AnchoredPosition();
        stageRestScale_ = banner.localScale.x;
    }
    auto& tw = GetEngine().Tweens();
    tw.Kill(banner);
    stagePanel->SetActive(true);
    banner.SetPosition({0, 0, 0});
    banner.localScale = {0, 0, 1};
    const Vec2 rest = stageRest_;
    const float restScale = stageRestScale_;
    if (GetEngine().ReducedMotion()) {
        // No zoom across the screen: it grows in where it rests.
        banner.SetAnchoredPosition(rest);
        tw.Scale(banner, restScale, 0.45f).SetEase(Ease::OutCirc);
        return;
    }
    // Grows for 0.45 s, waits 0.9 s, then moves and rescales together for 0.5 s: at rest 1.85 s
    // after the win.
    tw.Scale(banner, 1.0f, 0.45f).SetEase(Ease::OutCirc).OnComplete([&banner, rest, restScale] {
        auto& t = banner.GetEngine().Tweens();
        t.AnchorMove(banner, rest, 0.5f).SetDelay(0.9f).SetEase(Ease::OutCubic);
        t.Scale(banner, restScale, 0.5f).SetDelay(0.9f).SetEase(Ease::OutCubic);
    });
}

void UIGame::SetTxtSkip(Element* text) {
    if (sbuttonSkip.empty()) return;  // the scene always gives labels; keep the one shown
    SetLabel(
        text,
        Tr(sbuttonSkip[static_cast<std::size_t>(Random::Range(0, static_cast<int>(sbuttonSkip.size())))]));
}

void UIGame::ActionGameWin() {
    SetTxtSkip(txtSkipCoin);
    openOffer_ = panelRewardCoin;
    AnimationOpenPanel(panelRewardCoin);
}

void UIGame::OnClickSkipRewardCoin() {
    if (!AnswerOffer(panelRewardCoin)) return;
    LogEvent("SKIP_REWARD_COIN");
    InterstitialOnSkip();
    AnimationClosePanel(panelRewardCoin);
    // The coins must be in the balance first: ShowCoinReward subtracts them again to find the
    // number the label starts from.
    PlayerStats::EarnCoins(REWARD::COINREWARDLEVEL);
    ShowCoinReward(REWARD::COINREWARDLEVEL);
    if (CreatMap::Instance) CreatMap::Instance->CheckActionGameWin();
}

// A press only checks that the offer is open; the finished video answers it. Without a reward the
// panel stays usable, and a skip pressed meanwhile makes AnswerOffer refuse the late reward.
void UIGame::OnClickRewardCoin() {
    if (openOffer_ != panelRewardCoin || !panelRewardCoin) return;
    LogEvent("REWARD_COIN");
    const bool showing = ShowVideo([this] {
        if (GAMEINFO::REWARD || !AnswerOffer(panelRewardCoin)) return;
        TIMEGAME::CheckTimeReward = false;
        AnimationClosePanel(panelRewardCoin);
        PlayerStats::EarnCoins(REWARD::COINREWARD);
        if (CreatMap::Instance) CreatMap::Instance->CheckActionGameWin();
        ShowCoinReward(REWARD::COINREWARD);
        GAMEINFO::REWARD = true;
    });
    if (!showing) SayNoVideo(panelRewardCoin);
}

void UIGame::GameLose() {
    // NEXT is set to 1 when a revive video pays off, so the next loss ends the board without a
    // second offer.
    if (PreferenceStore::GetInt(StringData::NEXT) != 0) {
        if (CreatMap::Instance) CreatMap::Instance->CheckActionGameLose();
        return;
    }
    timeRewardCoundown = TIMEGAME::TimeReward;
    SetLabel(txtTimeCoundown, CountdownText(timeRewardCoundown));
    TIMEGAME::CheckTimeReward = true;
    SetTxtSkip(txtSkipScore);
    openOffer_ = panelRewardScore;
    AnimationOpenPanel(panelRewardScore);
}

// The revive countdown; it holds while the game is paused.
void UIGame::Update() {
    if (!TIMEGAME::CheckTimeReward || GAMEINFO::GAMEPAUSE) return;
    timeRewardCoundown -= GetEngine().DeltaTime();
    SetLabel(txtTimeCoundown, CountdownText(timeRewardCoundown));
    GetEngine().WakeForCountdown(timeRewardCoundown);
    // Running out counts as pressing skip, which also clears CheckTimeReward and so stops this
    // countdown.
    if (timeRewardCoundown <= 0) OnClickSkipRewardScore();
}

void UIGame::OnClickSkipRewardScore() {
    // Cleared even when the offer is already answered, or Update would call this again on each
    // frame.
    TIMEGAME::CheckTimeReward = false;
    if (!AnswerOffer(panelRewardScore)) return;
    LogEvent("SKIP_REWARD_SCORE");
    InterstitialOnSkip();
    AnimationClosePanel(panelRewardScore);
    if (CreatMap::Instance) CreatMap::Instance->CheckActionGameLose();
}

void UIGame::OnClickRewardScore() {
    if (openOffer_ != panelRewardScore || !panelRewardScore) return;
    LogEvent("REWARD_LEVEL");
    const bool showing = ShowVideo(
        [this] {
            if (GAMEINFO::REWARD || !AnswerOffer(panelRewardScore)) return;
            TIMEGAME::CheckTimeReward = false;
            AnimationClosePanel(panelRewardScore);
            if (CreatMap::Instance) CreatMap::Instance->RemoveAndCreatCat();
            PreferenceStore::SetInt(StringData::NEXT, 1);
            GAMEINFO::REWARD = true;
        },
        // No reward after all: the countdown goes on from where it stood.
        [this] {
            // A skip may have closed the offer meanwhile, and then there is nothing left to count
            // down. Otherwise an offer with 4 s left at the press resumes at 4.
            if (openOffer_ == panelRewardScore) TIMEGAME::CheckTimeReward = true;
        });
    // The countdown holds while the video plays, so watching it cannot run the offer out.
    if (showing)
        TIMEGAME::CheckTimeReward = false;
    else
        SayNoVideo(panelRewardScore);
}

// On the daily board a practice attempt gets its note but posts nothing; a ranked one is sent when
// leaderboards is wired.
void UIGame::OnOpenGameLosepanel() {
    SetLabel(txtLoseScore, Tr("Score %d", PreferenceStore::GetInt(ModePairs::SCORE.Current())));
    SetLabel(txtLoseBest, Tr("Best %d", PreferenceStore::GetInt(ModePairs::HIGHSCORE.Current())));
    if (txtLoseNote) txtLoseNote->SetActive(DailyPlay::inPlay);
    if (Element* cat = Lose ? Lose->FindDeep("Cat") : nullptr) cat->SetActive(!DailyPlay::inPlay);
    if (DailyPlay::inPlay) {
        SetLabel(txtLoseNote,
                 Tr(DailyPlay::lastRanked ? TrNoop("Today's ranked score is in") : kDailyPractice));
        if (leaderboards && DailyPlay::lastRanked) leaderboards->PostDailyScore();
    }
    AnimationOpenPanel(Lose);
}

void UIGame::OnClickButtonContinue() {
    AnimationClosePanel(Lose);
    if (DailyPlay::inPlay) {
        // Another go at the same daily board leaves the game's own level and scores alone.
        DailyPlay::Restart();
        UIGameInit();
        if (CreatMap::Instance) CreatMap::Instance->ActionCreatCat();
        return;
    }
    // Zeroing NEXT lets GameLose offer a revive again. The daily branch has returned by now, so
    // these keys change only for the game's own board.
    for (std::string_view key : {StringData::NEXT, StringData::CONTINUE, StringData::SCOREUSE,
                                 StringData::SCOREUSETIME, StringData::CURRENT})
        PreferenceStore::SetInt(key, 0);
    PlayerStats::GameStarted();
    UIGameInit();
    if (CreatMap::Instance) CreatMap::Instance->ActionCreatCat();
}

void UIGame::ShowCoinReward(int coins) {
    SetLabel(rewardDisPlay, FormatReward(coins));
    if (imgReward && imgReward->GetImage()) imgReward->GetImage()->sprite = spCoin;
    rewardFliesTo = Coin;
    // Must come before the count starts: it switches posReward on, and CountCoinsUp waits for it
    // to go off again. The other way round, the label could count before the coins land.
    DisplayReward();
    StopRoutine(coinCount_);
    coinCount_ = StartRoutine(CountCoinsUp(PreferenceStore::GetInt(StringData::COIN) - coins));
}

Routine UIGame::CountCoinsUp(int from) {
    constexpr float kSeconds = 0.4f;
    SetLabel(Coin, FormatNumber(from));
    if (posReward) co_await Until([this] { return !posReward->ActiveSelf(); });
    int shown = from;
    for (float t = 0;; t += GetEngine().DeltaTime()) {
        // Towards the live balance, so a purchase meanwhile is never counted past.
        const int to = PreferenceStore::GetInt(StringData::COIN);
        // With 100 before and 150 now, 0.2 s into the 0.4 s the label shows 100 + 50 * 0.2 / 0.4 =
        // 125. If a purchase has dropped the balance to 80, the minimum takes the label straight
        // to 80 and the count ends.
        const int now =
            t >= kSeconds ? to : std::min(to, from + static_cast<int>((to - from) * t / kSeconds));
        if (now != shown) SetLabel(Coin, FormatNumber(shown = now));
        if (now == to) break;
        co_await NextFrame();
    }
    coinCount_ = 0;
}

// Adds each item's grant to its stock at once, then grows the display for 1.5 s, shakes it and
// flies it for 2 s. The stock does not depend on the animation, which is left out when posReward
// is absent.
void UIGame::DisplayReward() {
    for (const ItemRow& item : kItems) PreferenceStore::AddInt(item.stockKey, this->*SlotOf(item.id).grant);
    Audiomanager::PlayClipRewardItem();
    if (posReward) {
        Element& shown = *posReward;
        auto& tw = GetEngine().Tweens();
        tw.Kill(shown);
        shown.SetAnchoredPosition({0, 0});
        shown.localScale = {0, 0, 0};
        shown.SetActive(true);
        // It lands on what it pays into, shrinking so it never hides a label,
        // and that label answers with a bump.
        Element* target = rewardFliesTo ? rewardFliesTo : Coin;
        tw.Scale(shown, 1.0f, 1.5f).SetEase(Ease::OutCirc).OnComplete([&shown, target] {
            auto& t = shown.GetEngine().Tweens();
            t.ShakeScale(shown, 0.25f, 0.1f, 10, 90, true)
                .SetEase(Ease::OutQuad)
                .OnComplete([&shown, target] {
                    auto& t2 = shown.GetEngine().Tweens();
                    // The 1200 upward drift is for when neither rewardFliesTo nor Coin is set.
                    const Vec3 to = target ? target->Position() : shown.Position() + Vec3(0, 1200, 0);
                    t2.Scale(shown, 0.35f, 2.0f).SetEase(Ease::OutCirc);
                    t2.Move(shown, to, 2.0f).SetEase(Ease::OutCirc).OnComplete([&shown, target] {
                        // Going inactive is also the signal CountCoinsUp waits for.
                        shown.SetActive(false);
                        shown.GetEngine().Tweens().AnchorMove(shown, {0, 0}, 0.1f);
                        if (target) shown.GetEngine().Tweens().ShakeScale(*target, 0.3f, 0.25f, 8, 90, true);
                    });
                });
        });
    }
    checkTextSkill();
}

}  // namespace wp
