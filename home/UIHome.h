#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace wp {

class Animator;
class DeviceInfo;
class Element;
class RankItem;
struct PlayGameLeaderboardData;
struct Sprite;

// The home screen: New Game, Continue, the mode selector, the sound switch,
// the wheel and leaderboard panels and the store link. It keeps no state of
// its own; what it decides goes to the preference store.
class UIHome : public Behaviour {
  public:
    static constexpr int kGameScreen = 1;
    static constexpr float kTabSelectedY = 245;
    static constexpr float kTabOtherY = 235;
    static constexpr float kPanelHiddenY = 2500;

    // Wired by the scene, in the scene's order.
    const Sprite* spMuteSound = nullptr;
    const Sprite* spActiveSound = nullptr;
    Element* panelSpin = nullptr;
    Animator* animWheel = nullptr;
    Animator* animMode = nullptr;
    Element* imgSound = nullptr;
    Element* ScreenTxt = nullptr;
    Element* PosTileCat = nullptr;
    Element* PosPanelBottom = nullptr;
    Element* posTileCatBottom = nullptr;
    Element* posPaneButtonGamePlay = nullptr;
    Element* panelRank = nullptr;
    Element* PanelRankScore = nullptr;
    Element* PanelRankTime = nullptr;
    Element* btnRankScore = nullptr;
    Element* btnRankTime = nullptr;
    std::vector<RankItem*> rankScore;
    std::vector<RankItem*> rankTime;
    // The player's own daily bests, newest day first: a tab of their own.
    Element* PanelRankDaily = nullptr;
    Element* btnRankDaily = nullptr;
    std::vector<RankItem*> rankDaily;
    // Says the list shown is the player's own best, with no server to ask.
    Element* txtOffline = nullptr;
    // Where the package identifier comes from; the ads front's device when left empty.
    DeviceInfo* device = nullptr;

    void Awake() override;

    void CheckRenderSoundButton();
    void OnClickButtonSound();
    void OnClickNewGameButton();
    void OnClickContinueButton();
    // Today's daily board: resumed when an attempt is under way, else dealt afresh.
    void OnClickButtonDaily();
    void OnClickButtonMode();
    void OnClickButtonModeScore();
    void OnClickButtonModeTime();
    void OnClickButtonSpin();
    void OnClickCloseButtonSpin();
    void OnClickButtonRank();
    void OnClickCloseRank();
    void OnClickButtonRankScore();
    void OnClickButtonRankTime();
    void OnClickButtonRankDaily();
    void OnClickButtonRate();
    void AnimationOpenPanel(Element& panel);
    void AnimationClosePanel(Element& panel);

    void LoadCustomLeaderBoardScore();
    void LoadCustomLeaderBoardTime();
    void LoadDailyBests();

    // "market://details?id=" and the identifier, escaped for a query value.
    static std::string StoreLink(const std::string& packageId);

  private:
    Routine CloseSpin();
    void SetModeState(bool idle, bool open);
    void ShowSoundIcon(const Sprite* sprite);
    enum class Tab { Score, Time, Daily };
    void SelectTab(Tab tab);
    void ShowOfflineNote();
    void FitLayout();
    static void FillRows(const std::vector<RankItem*>& rows,
                         const std::vector<PlayGameLeaderboardData>& leaders, const std::string& me);
};

}  // namespace wp
