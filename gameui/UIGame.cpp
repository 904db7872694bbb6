/*
 * Runs the game screen's labels and panels: level set-up, the climbing score, and the pause, sound
 * and home buttons. Awake and Start join the hooks; the first OnEnable, and later the board's
 * SetUpUI hook, run UIGameInit. Level, score, best and coins live in the preference store, so a
 * redraw rereads them. The score on screen may lag behind the stored one by banked_: BankScore
 * opens that gap by saving points early, and AddText and ShowBanked close it.
 */
#include "gameui/UIGame.h"

#include <algorithm>

#include "ads/APIHelper.h"
#include "audio/Audiomanager.h"
#include "board/CreatMap.h"
#include "board/FixScreen.h"
#include "board/GameState.h"
#include "board/HintGate.h"
#include "board/MapTouch.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Translations.h"
#include "gameui/BestScoreReports.h"
#include "gameui/CoinShop.h"
#include "gameui/ItemSlots.h"
#include "gameui/REWARD.h"
#include "persistence/ModePair.h"
#include "persistence/StringData.h"

namespace wp {

std::string FormatNumber(int value) {
    return std::to_string(value);
}
std::string FormatReward(int value) {
    return "+" + std::to_string(value);
}

// A null element or one without text is skipped, so callers can pass optional labels unchecked.
void SetLabel(Element* label, Words words) {
    if (!label || !label->GetText()) return;
    label->GetText()->Set(words.text, words.msgid);
}

namespace {
void SetNumber(Element* label, int value) {
    SetLabel(label, FormatNumber(value));
}
void Show(Element* e, bool on) {
    if (e) e->SetActive(on);
}
}  // namespace

void UIGame::Awake() {
    if (CreatMap::Instance) CreatMap::Instance->SetUpUI.Add(this, [this] { UIGameInit(); });
    CoinShop::TextSkill.Add(this, [this] { ShowPurchase(); });
    SetLabel(rewardDisPlay, FormatReward(REWARD::COINREWARDLEVEL));
    SetLabel(txtRewardLevel, FormatReward(REWARD::COINREWARDLEVEL));
    SetLabel(txtRewardX2Ads, FormatReward(REWARD::COINREWARD));
    Show(posReward, false);
    // Nobody is watching: hold the game as the pause button would, until the player resumes.
    GetEngine().focusChanged.Add(this, [this](bool inFocus) {
        // The flag test keeps a second loss of focus from opening the pause panel again.
        if (!inFocus && !GAMEINFO::GAMEPAUSE) OnClickPauseGame();
    });
}

void UIGame::OnEnable() {
    // Enabling the screen again must not reset a level in play.
    if (initialised_) return;
    initialised_ = true;
    UIGameInit();
}

void UIGame::Start() {
    MapTouch::DisPlayReward.Add(this, [this] { DisplayReward(); });
    if (CreatMap::Instance) CreatMap::Instance->DisPlayReward.Add(this, [this] { DisplayReward(); });
}

void UIGame::OnDestroy() {
    TouchItemTutorials::CloseCards();
    // The static hooks outlive the screen; only the live screen may answer them.
    CoinShop::TextSkill.RemoveAll(this);
    MapTouch::DisPlayReward.RemoveAll(this);
    // The pause panel goes with the screen, and so does the pause it stood for.
    GAMEINFO::GAMEPAUSE = false;
}

void UIGame::UIGameInit() {
    // Free items and the pending flag are cleared before checkTutorials starts below; that routine
    // sets them again after its three-second wait if a lesson is due.
    for (const ItemSlot& slot : kItemSlots) this->*slot.grant = 0;
    TouchItemTutorials::CHECKTUTORIALS = false;
    TouchInIt();
    Show(stagePanel, false);
    CheckMode();
    CheckRenderSoundButton();
    checkTextSkill();
    UpdateText();
    Audiomanager::PlayClipSoundBackground();
    timesUpShown_ = false;
    Show(timesUp, false);
    LoadImgBarTime(1);
    ShowLevelIntro();
    // The first level says how to play until the first pop (in the time bar's row: score mode).
    Show(firstHint, !ModePair::TimeMode() && !DailyPlay::inPlay &&
                        PreferenceStore::GetInt(ModePairs::LEVEL.Current()) == 0 &&
                        PreferenceStore::GetInt(ModePairs::SCORE.Current()) == 0);
    if (PanelSkill && FixScreen::Instance) {
        // Only the height follows the screen fit; the panel keeps its own x.
        Vec2 at = PanelSkill->AnchoredPosition();
        PanelSkill->SetAnchoredPosition({at.x, FixScreen::Instance->CatMap().PosSkillBottom});
    }
    StartRoutine(checkTutorials());
}

void UIGame::TouchInIt() {
    for (Element* e : {touchBomb, touchExchange, touchPaw, touchCatRainBow}) Show(e, false);
}

void UIGame::CheckMode() {
    Show(TimeMode, ModePair::TimeMode());
    ShowDailyNote();
}

void UIGame::ShowDailyNote() {
    HintGate::allowed = !DailyPlay::RankedInPlay();
    Show(dailyNote, DailyPlay::inPlay);
    if (DailyPlay::inPlay && dailyNote)
        SetLabel(dailyNote->Find("Text"), Tr(DailyPlay::RankedInPlay() ? kDailyRanked : kDailyPractice));
}

void UIGame::CheckRenderSoundButton() {
    if (imgSound && imgSound->GetImage())
        imgSound->GetImage()->sprite =
            PreferenceStore::GetInt(StringData::SOUND) != 0 ? spMuteSound : spActiveSound;
}

void UIGame::UpdateText() {
    const int level = PreferenceStore::GetInt(ModePairs::LEVEL.Current());
    // Levels are stored from zero, so a stored 0 reads as stage 1.
    SetNumber(stage, level + 1);
    StopRoutine(coinCount_);
    SetNumber(Coin, PreferenceStore::GetInt(StringData::COIN));
    SetNumber(Goal, SCORE::Target(level));
    SetNumber(Score, ShownScore());
    // While points are banked the stored best may already include them, so the shown best is
    // reloaded only when nothing is outstanding.
    if (banked_ == 0) shownBest_ = PreferenceStore::GetInt(ModePairs::HIGHSCORE.Current());
    SetNumber(HighScore, shownBest_);
    ShowGoalProgress(ShownScore());
}

int UIGame::ShownScore() const {
    // With 500 stored and 60 still banked, the label reads 440.
    return PreferenceStore::GetInt(ModePairs::SCORE.Current()) - banked_;
}

void UIGame::UpdateScoreHightScore() {
    const int level = PreferenceStore::GetInt(ModePairs::LEVEL.Current());
    SetNumber(Coin, PreferenceStore::GetInt(StringData::COIN));
    SetNumber(Goal, SCORE::ScoreTarget + level * SCORE::ScoreUpleveLTarget);
    SetNumber(Score, PreferenceStore::GetInt(ModePairs::SCORE.Current()));
    SetNumber(HighScore, PreferenceStore::GetInt(ModePairs::HIGHSCORE.Current()));
}

void UIGame::ActionAddTextCoin(int index) {
    StartRoutine(AddText(index));
}

// Saves points before they are counted up on screen. From score 100 and best 120, banking 40
// stores 140 as both, while the label still shows 100.
void UIGame::BankScore(int points) {
    if (points <= 0) return;
    const std::string_view scoreKey = ModePairs::SCORE.Current();
    const std::string_view bestKey = ModePairs::HIGHSCORE.Current();
    const int score = PreferenceStore::AddInt(scoreKey, points);
    if (PreferenceStore::GetInt(bestKey) < score) PreferenceStore::SetInt(bestKey, score);
    banked_ += points;
}

void UIGame::ShowBanked(int points) {
    // Clamped at both ends so banked_ never drops below zero here: a negative count releases
    // nothing, and 50 asked of 30 banked releases 30.
    banked_ -= std::min(std::max(points, 0), banked_);
    UpdateText();
}

// The argument is a number of 20-point steps, one a frame, not a number of points. At zero or
// below the loop is skipped and only the win check runs.
Routine UIGame::AddText(int index) {
    constexpr int kStep = 20;  // points a frame
    for (int step = 0; step < index; ++step) {
        // The keys are held across the frame wait, so the best is compared under the same mode
        // that this step's score key came from.
        const std::string_view scoreKey = ModePairs::SCORE.Current();
        const std::string_view bestKey = ModePairs::HIGHSCORE.Current();
        // Either branch raises the shown score by exactly 20. With 50 banked, two steps release 40
        // of it; the third finds only 10, so it adds 20 to the store and leaves the 10 banked.
        if (banked_ >= kStep)
            banked_ -= kStep;
        else
            PreferenceStore::AddInt(scoreKey, kStep);
        SetNumber(Score, ShownScore());
        ShowGoalProgress(ShownScore());
        Show(firstHint, false);
        co_await NextFrame();
        const int running = PreferenceStore::GetInt(scoreKey);
        if (PreferenceStore::GetInt(bestKey) < running) PreferenceStore::SetInt(bestKey, running);
        // The shown best moves only once the visible score passes it: at best 120 and 140 stored,
        // it stays while 20 are banked and becomes 140 when they are released.
        if (shownBest_ < running - banked_) {
            shownBest_ = running - banked_;
            SetNumber(HighScore, shownBest_);
        }
    }
    checkGameWin();
}

void UIGame::AnimationOpenPanel(Element* panel) {
    if (!panel) return;
    panel->SetActive(true);
    auto& tw = GetEngine().Tweens();
    tw.Fade(*panel, 0.9f, 0.25f).SetEase(Ease::OutCirc);
    if (!panel->Children().empty())
        tw.AnchorMoveY(*panel->Children().front(), 0.0f, 0.25f).SetEase(Ease::OutCirc);
}

void UIGame::AnimationClosePanel(Element* panel) {
    if (!panel) return;
    auto& tw = GetEngine().Tweens();
    tw.Fade(*panel, 0.0f, 0.25f).SetEase(Ease::OutCirc);
    // Without a child there is no slide whose end could switch the panel off, so a delay as long
    // as the fade does it.
    if (panel->Children().empty()) {
        tw.Delay(*panel, 0.25f).OnComplete([panel] { panel->SetActive(false); });
        return;
    }
    tw.AnchorMoveY(*panel->Children().front(), 2500.0f, 0.25f).SetEase(Ease::OutCirc).OnComplete([panel] {
        panel->SetActive(false);
    });
}

void UIGame::checkTextSkill() {
    for (const ItemRow& item : kItems)
        SetNumber(this->*SlotOf(item.id).count, PreferenceStore::GetInt(item.stockKey));
}

void UIGame::ShowReward() {
    if (APIHelper::Instance) APIHelper::Instance->ShowBanner();
}

void UIGame::OnClickButtonSound() {
    Audiomanager::PlayClickButtonSoundClick();
    const int was = PreferenceStore::GetInt(StringData::SOUND);
    PreferenceStore::SetInt(StringData::SOUND, was == 0 ? 1 : 0);
    // The sprite is chosen from the old value: 0 has just become 1, which shows the mute sprite,
    // as CheckRenderSoundButton would.
    if (imgSound && imgSound->GetImage())
        imgSound->GetImage()->sprite = was != 0 ? spActiveSound : spMuteSound;
    Audiomanager::CheckSourceAudio();
}

void UIGame::OnClickPauseGame() {
    GAMEINFO::GAMEPAUSE = true;
    AnimationOpenPanel(Pause);
}

void UIGame::OnClickUnPauseGame() {
    // Play resumes at once, while the panel is still fading out.
    GAMEINFO::GAMEPAUSE = false;
    AnimationClosePanel(Pause);
}

void UIGame::OnClickButtonMainMenu() {
    if (leaderboards) {
        leaderboards->PostScore();
        leaderboards->PostScoreTime();
    }
    AnimationClosePanel(Lose);
    PreferenceStore::SetInt(StringData::CONTINUE, 0);
    Engine* eng = &GetEngine();
    // Captures the engine rather than this screen, so the callback does not depend on the screen's
    // members.
    auto toHome = [eng] { eng->LoadScreen(0); };
    if (CreatMap::Instance) {
        // The board's moves end here: none may go on handling cells that are back in their pool.
        CreatMap::Instance->StopAllRoutines();
        // With a board present, going home is left to the callback given to RemoveCatitem; without
        // one the screen changes directly.
        CreatMap::Instance->RemoveCatitem(toHome);
    } else
        toHome();
}

}  // namespace wp
