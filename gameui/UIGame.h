#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/BoardScreen.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Translations.h"
#include "gameui/Tutorials.h"

namespace wp {

class BestScoreReports;
class Element;

// The game screen: HUD labels, score counter, time bar, item buttons and the
// panels that slide in over the board.
class UIGame : public Behaviour, public BoardScreen {
  public:
    Element* imgSound = nullptr;
    const Sprite* spActiveSound = nullptr;
    const Sprite* spMuteSound = nullptr;
    Element* stage = nullptr;
    Element* Coin = nullptr;
    Element* HighScore = nullptr;
    Element* Goal = nullptr;
    Element* Score = nullptr;
    Element* numSkillPaw = nullptr;
    Element* numSkillRerange = nullptr;
    Element* numSkillBomb = nullptr;
    Element* numSkillRainBow = nullptr;
    Element* TimeMode = nullptr;
    Element* loadTimeCoown = nullptr;
    Element* PanelSkill = nullptr;
    Element* Shop = nullptr;
    Element* Pause = nullptr;
    Element* Lose = nullptr;
    Element* stagePanel = nullptr;
    Element* panelRewardCoin = nullptr;
    Element* panelRewardScore = nullptr;
    Element* posReward = nullptr;
    Element* posTutorials = nullptr;
    Element* rewardDisPlay = nullptr;
    Element* txtRewardLevel = nullptr;
    Element* txtRewardX2Ads = nullptr;
    std::vector<std::string> sbuttonSkip;
    Element* txtSkipScore = nullptr;
    Element* txtSkipCoin = nullptr;
    Tutorials ItemBomb;
    Tutorials ItemClaw;
    Tutorials ItemRechange;
    Tutorials ItemCatRainBow;
    Element* imgTutorials = nullptr;
    Element* txtNameItemTutorials = nullptr;
    Element* txtItemInfoTutorials = nullptr;
    Element* touchBomb = nullptr;
    Element* touchExchange = nullptr;
    Element* touchPaw = nullptr;
    Element* touchCatRainBow = nullptr;
    Element* PosBtnBomb = nullptr;
    Element* PosBtnPaw = nullptr;
    Element* PosBtnExchange = nullptr;
    Element* PosBtnCatRainBow = nullptr;
    Element* ParentSkillEffect = nullptr;
    Element* imgReward = nullptr;
    const Sprite* spCoin = nullptr;
    Element* txtTimeCoundown = nullptr;
    int numBomItem = 0;
    int numPawItem = 0;
    int numExchangeItem = 0;
    int numCatRainBowItem = 0;
    float timeRewardCoundown = 0;
    // Where the reward display lands: the coin balance, or the button of the item given.
    Element* rewardFliesTo = nullptr;

    // What helps a player read the game (set up with the scene; any may be absent).
    Element* goalBar = nullptr;     // fill from the level's start score to its target
    Element* timeLeft = nullptr;    // seconds left on the time bar
    Element* levelIntro = nullptr;  // "LEVEL 3 - reach 48600", as a board drops in
    Element* txtLevelIntro = nullptr;
    Element* timesUp = nullptr;       // when the clock runs out
    Element* firstHint = nullptr;     // how to play, on the first level until the first pop
    Element* txtLoseScore = nullptr;  // on the lose panel
    Element* txtLoseBest = nullptr;
    Element* txtLoseNote = nullptr;  // the daily board: ranked, or a practice
    Element* dailyNote = nullptr;    // on the board while the daily one is played
    Element* purchaseFly = nullptr;  // a bought item flying to its button
    // The time bar's fill takes this colour in the last seconds.
    static constexpr float kWarningSeconds = 30;
    static constexpr Color kTimeColour = Color::White();
    static constexpr Color kWarningColour = Color::Rgb(0xff5a4a);
    BestScoreReports* leaderboards = nullptr;  // wired by the scene set-up
    static constexpr std::string_view kDailyRanked = TrNoop("Daily board: this attempt is ranked");
    static constexpr std::string_view kDailyPractice = TrNoop("Practice: today's ranked attempt is done");

    Element* PosMove() const override { return Score; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void UIGameInit();
    void UpdateText();
    void UpdateScoreHightScore();
    void ActionAddTextCoin(int index) override;
    Routine AddText(int index);
    // A move's points go into the store the moment the move is taken, with the
    // best score, so a board saved then agrees with the counters whenever the
    // player leaves; the labels catch up as the cats pop. Counters take their
    // steps from what is banked first.
    void BankScore(int points) override;
    // Banked points no counter will show (a move cut short): the labels jump.
    void ShowBanked(int points) override;
    void LoadImgBarTime(float time) override;
    void AnimationOpenPanel(Element* panel);
    void AnimationClosePanel(Element* panel);
    void checkTextSkill();
    void ShowReward();

    // Buttons
    void OnClickButtonSound();
    void OnClickPauseGame();
    void OnClickUnPauseGame();
    void OnClickButtonMainMenu();
    void OnClickButtonSkilPaw();
    void OnClickButtonSkillRerange();
    void OnClickButtonSkillBomb();
    void OnClickButtonSkillRainBow();
    void OnClickButtonShop();
    void OnClickCloseShop();
    void OnClickButtonContinue();
    void OnClickRewardScore();
    void OnClickSkipRewardScore();
    void OnClickRewardCoin();
    void OnClickSkipRewardCoin();

    // End of a board and rewards
    void checkGameWin() override;
    void GameWin();
    void ActionGameWin() override;
    void GameLose() override;
    void OnOpenGameLosepanel() override;
    void DisplayReward();
    // The coin icon and amount on the reward display, flown to the balance.
    void ShowCoinReward(int coins);
    // The balance label holds the old balance while the coins fly, then counts up to the new one.
    Routine CountCoinsUp(int from);
    void SetTxtSkip(Element* text);

    // Item buttons and shop
    void SetUpButtonSkillColor(bool bomb, bool exchange, bool paw, bool catrainbow);
    // After a purchase: the stock labels, and the coin balance just spent.
    void ShowPurchase();

    // Reading the game
    void ShowGoalProgress(int score);
    void ShowLevelIntro();
    void ShowTimesUp();
    // The bought items fly from the shop to the button they are used from.
    void FlyPurchase(const Sprite* icon, int items, Element* button);

    // Tutorials
    Routine checkTutorials();
    void SetUpTutorials(const Tutorials& _tutorial);
    void SetUpTouchTutorials(bool bomb, bool exchange, bool paw, bool catrainbow);
    void CloseTutorials();

  private:
    void TouchInIt();
    void CheckMode();
    void ShowDailyNote();
    void CheckRenderSoundButton();
    bool initialised_ = false;
    bool timesUpShown_ = false;
    int banked_ = 0;     // in the store, not yet on the score label
    int shownBest_ = 0;  // what the best-score label shows
    int ShownScore() const;
    RoutineId coinCount_ = 0;  // the balance counting up after a reward
    // The reward panel or revive offer waiting for the player's answer; none
    // once answered, so a second press or a late video changes nothing.
    Element* openOffer_ = nullptr;
    bool AnswerOffer(Element* panel);
    // Where the scene rests the stage-clear banner; read before its first show.
    bool stageRestKnown_ = false;
    Vec2 stageRest_{};
    float stageRestScale_ = 1;
};

// "{0}" and "+{0}" as labels show them.
std::string FormatNumber(int value);
std::string FormatReward(int value);
void SetLabel(Element* label, Words words);
// A video button with nothing to show says so on its panel's "Info" line rather than do nothing.
void SayNoVideo(Element* panel);

}  // namespace wp
