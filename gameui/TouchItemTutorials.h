#pragma once

namespace wp {

// Which item tutorial card is showing, and whether its free item is pending.
struct TouchItemTutorials {
    static inline bool BOMBTUTORIALS = false;
    static inline bool EXCHAGETUTORIALS = false;
    static inline bool CATPAWTUTORIALS = false;
    static inline bool CATRAINBOWTUTORIALS = false;
    static inline bool CHECKTUTORIALS = false;

    // A card left showing when its screen goes would block every tap on the
    // next board with nothing on screen to explain it; the tutorial stays not
    // done and is offered again at its level.
    static void CloseCards() {
        BOMBTUTORIALS = EXCHAGETUTORIALS = CATPAWTUTORIALS = CATRAINBOWTUTORIALS = false;
    }
};

}  // namespace wp
