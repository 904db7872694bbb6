#include "content/Layouts.h"

#include "board/FixScreen.h"

namespace wp {

void SetLayouts(FixScreen& fix) {
    struct Record {
        DistanceCat FixScreen::*field;
        DistanceCat value;
    };
    // Board step and cell size fit the canvas width and the height left between
    // the HUD and the item row; the spare height goes under the board, where the
    // item row moves up into it. {DistanceScreen, CatSize, PosSkillBottom, DirX, DirY}
    static const Record kRecords[] = {
        {&FixScreen::catDistance720x1280, {{0, -630}, 96, 160, 100, 100}},
        {&FixScreen::catDistance768x1280, {{0, -608}, 103, 150, 107, 107}},
        {&FixScreen::catDistance720x1440, {{0, -630}, 96, 280, 100, 100}},
        {&FixScreen::catDistance900x1600, {{0, -630}, 96, 160, 100, 100}},
        {&FixScreen::catDistance1080x2220, {{0, -630}, 96, 310, 100, 100}},
        {&FixScreen::catDistance1080x2160, {{0, -630}, 96, 280, 100, 100}},
        {&FixScreen::catDistance1080x1920, {{0, -630}, 96, 160, 100, 100}},
        {&FixScreen::catDistance1440x2560, {{0, -630}, 96, 160, 100, 100}},
        {&FixScreen::catDistance1440x2880, {{0, -630}, 96, 280, 100, 100}},
        {&FixScreen::catDistance1440x2960, {{0, -630}, 96, 310, 100, 100}},
        {&FixScreen::catDistance1440x3040, {{0, -630}, 96, 340, 100, 100}},
        {&FixScreen::catDistance1536x2048, {{0, -571}, 111, 150, 116, 116}},
        {&FixScreen::catDistance1536x1952, {{0, -571}, 111, 150, 116, 116}},
        {&FixScreen::catDistance1600x2560, {{0, -586}, 108, 150, 112, 112}},
        {&FixScreen::catDistance1800x2560, {{0, -571}, 111, 150, 116, 116}},
        {&FixScreen::catDistance768x1184, {{0, -571}, 111, 150, 116, 116}},
        {&FixScreen::catDistance800x1280, {{0, -586}, 108, 150, 112, 112}},
        {&FixScreen::catDistance810x1440, {{0, -630}, 96, 160, 100, 100}},
        {&FixScreen::catDistance1080x2191, {{0, -630}, 96, 296, 100, 100}},
    };
    for (const Record& r : kRecords) fix.*r.field = r.value;
}

}  // namespace wp
