#pragma once

namespace wp {

class Element;

// What the board asks of the screen it is played on. The board knows only
// this; the game screen implements it.
class BoardScreen {
  public:
    // A move's points are banked the moment it is taken; each popped cat then
    // steps the labels by its share (the coin step is a twentieth of it).
    virtual void BankScore(int points) = 0;
    virtual void ActionAddTextCoin(int index) = 0;
    // Banked points no pop will step any more: the labels jump to them.
    virtual void ShowBanked(int points) = 0;
    // Looked at after an item's points are counted: the stage-clear banner.
    virtual void checkGameWin() = 0;
    // The board's outcome: the win offer, the lose sequence, the lose panel.
    virtual void ActionGameWin() = 0;
    virtual void GameLose() = 0;
    virtual void OnOpenGameLosepanel() = 0;
    // The time bar, as a share of the full time.
    virtual void LoadImgBarTime(float time) = 0;
    // Where floating scores fly to.
    virtual Element* PosMove() const = 0;

  protected:
    ~BoardScreen() = default;
};

}  // namespace wp
