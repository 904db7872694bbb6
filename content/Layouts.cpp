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
        {&FixScreen::catDistance720x1280, {{0, -631}, 98, 150, 102, 102}},
        {&FixScreen::catDistance768x1280, {{0, -600}, 105, 150, 109, 109}},
        {&FixScreen::catDistance720x1440, {{0, -631}, 98, 270, 102, 102}},
        {&FixScreen::catDistance900x1600, {{0, -631}, 98, 150, 102, 102}},
        {&FixScreen::catDistance1080x2220, {{0, -631}, 98, 300, 102, 102}},
        {&FixScreen::catDistance1080x2160, {{0, -631}, 98, 270, 102, 102}},
        {&FixScreen::catDistance1080x1920, {{0, -631}, 98, 150, 102, 102}},
        {&FixScreen::catDistance1440x2560, {{0, -631}, 98, 150, 102, 102}},
        {&FixScreen::catDistance1440x2880, {{0, -631}, 98, 270, 102, 102}},
        {&FixScreen::catDistance1440x2960, {{0, -631}, 98, 300, 102, 102}},
        {&FixScreen::catDistance1440x3040, {{0, -631}, 98, 330, 102, 102}},
        {&FixScreen::catDistance1536x2048, {{0, -541}, 117, 150, 122, 122}},
        {&FixScreen::catDistance1536x1952, {{0, -541}, 117, 150, 122, 122}},
        {&FixScreen::catDistance1600x2560, {{0, -577}, 109, 150, 114, 114}},
        {&FixScreen::catDistance1800x2560, {{0, -541}, 117, 150, 122, 122}},
        {&FixScreen::catDistance768x1184, {{0, -559}, 113, 150, 118, 118}},
        {&FixScreen::catDistance800x1280, {{0, -577}, 109, 150, 114, 114}},
        {&FixScreen::catDistance810x1440, {{0, -631}, 98, 150, 102, 102}},
        {&FixScreen::catDistance1080x2191, {{0, -631}, 98, 286, 102, 102}},
    };
    for (const Record& r : kRecords) fix.*r.field = r.value;
}

}  // namespace wp
