#include "gameui/UIGame.h"

namespace wp {

// Entry points of the item buttons, the coin shop, the end-of-board panels and
// the tutorials. The screen and the board already call them; what each does
// arrives with the panel or button it belongs to.
void UIGame::OnClickButtonSkilPaw() {}
void UIGame::OnClickButtonSkillRerange() {}
void UIGame::OnClickButtonSkillBomb() {}
void UIGame::OnClickButtonSkillRainBow() {}
void UIGame::OnClickButtonShop() {}
void UIGame::OnClickCloseShop() {}
void UIGame::OnClickButtonContinue() {}
void UIGame::OnClickRewardScore() {}
void UIGame::OnClickSkipRewardScore() {}
void UIGame::OnClickRewardCoin() {}
void UIGame::OnClickSkipRewardCoin() {}
void UIGame::checkGameWin() {}
void UIGame::GameWin() {}
void UIGame::ActionGameWin() {}
void UIGame::GameLose() {}
void UIGame::OnOpenGameLosepanel() {}
void UIGame::DisplayReward() {}
Routine UIGame::checkTutorials() {
    co_return;
}

}  // namespace wp
