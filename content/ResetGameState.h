#pragma once

namespace wp {

// Every static of the game back to its value at start-up, so a game built in
// a process that ran one before starts as a fresh process would.
void ResetGameState();

}  // namespace wp
