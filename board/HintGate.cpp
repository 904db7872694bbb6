#include "board/HintGate.h"

namespace wp {

bool HintGate::allowed = true;

}  // namespace wp
