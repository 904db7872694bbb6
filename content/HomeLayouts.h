#pragma once

namespace wp {

class FixScreen;

// The home screen's four layout values in every layout record: the title and
// the cats under it from the top edge, the play buttons from the centre and the
// bottom buttons from the bottom edge. Taller screens spread them apart.
void SetHomeLayouts(FixScreen& fix);

}  // namespace wp
