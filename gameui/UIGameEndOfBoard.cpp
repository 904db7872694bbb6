#include "gameui/UIGame.h"

namespace wp {

// Entry points of the item buttons, the coin shop, the end-of-board panels and
// the tutorials. The screen and the board already call them; what each does
// arrives with the panel or button it belongs to.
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

}  // namespace wp
