#pragma once

namespace wp {

// Which item tutorial card is showing, and whether its free item is pending.
struct TouchItemTutorials {
    static inline bool BOMBTUTORIALS = false;
    static inline bool EXCHAGETUTORIALS = false;
    static inline bool CATPAWTUTORIALS = false;
    static inline bool CATRAINBOWTUTORIALS = false;
    static inline bool CHECKTUTORIALS = false;
};

}  // namespace wp
