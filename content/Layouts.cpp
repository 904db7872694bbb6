#include "content/Layouts.h"

#include <algorithm>
#include <cmath>

#include "board/FixScreen.h"
#include "content/art/Art.h"
#include "engine/Engine.h"
#include "engine/ScreenDensity.h"

namespace wp {

std::span<const LayoutRecord> LayoutRecords() {
    static constexpr LayoutRecord kRecords[] = {
        {&FixScreen::catDistance720x1280, 720, 1280},   {&FixScreen::catDistance768x1280, 768, 1280},
        {&FixScreen::catDistance720x1440, 720, 1440},   {&FixScreen::catDistance900x1600, 900, 1600},
        {&FixScreen::catDistance1080x2220, 1080, 2220}, {&FixScreen::catDistance1080x2160, 1080, 2160},
        {&FixScreen::catDistance1080x1920, 1080, 1920}, {&FixScreen::catDistance1440x2560, 1440, 2560},
        {&FixScreen::catDistance1440x2880, 1440, 2880}, {&FixScreen::catDistance1440x2960, 1440, 2960},
        {&FixScreen::catDistance1440x3040, 1440, 3040}, {&FixScreen::catDistance1536x2048, 1536, 2048},
        {&FixScreen::catDistance1536x1952, 1536, 1952}, {&FixScreen::catDistance1600x2560, 1600, 2560},
        {&FixScreen::catDistance1800x2560, 1800, 2560}, {&FixScreen::catDistance768x1184, 768, 1184},
        {&FixScreen::catDistance800x1280, 800, 1280},   {&FixScreen::catDistance810x1440, 810, 1440},
        {&FixScreen::catDistance1080x2191, 1080, 2191},
    };
    return kRecords;
}

DistanceCat FitGameLayout(int w, int h) {
    const float scale = std::min(w / Engine::kReferenceWidth, h / Engine::kReferenceHeight);
    const float canvasW = w / scale, canvasH = h / scale;
    const float banner = BannerHeightPx(w, h) / scale;

    DistanceCat d;
    d.PosSkillBottom = banner + kLayoutGap + kItemSlot / 2;
    const float roomTop = kHudHeight + kLayoutGap;
    const float roomBottom = d.PosSkillBottom + kItemRowAbove + kLayoutGap;
    const float room = canvasH - roomTop - roomBottom;

    // The tray's inset frames the cells; the step is kept to half units.
    const float inner = 1 - 2 * art::kBoardTrayInset;
    const float fit = std::min(room, canvasW - 2 * kSideMargin);
    d.DirX = d.DirY = std::floor(fit * inner / art::kBoardCells * 2) / 2;
    // Cells tile the step: a tap on the seam between two cats must hit one of them.
    // The cat pictures keep their own margin, so they still look apart.
    d.CatSize = d.DirX;
    const float side = art::kBoardCells * d.DirX / inner;
    const float trayTop = roomTop + (room - side) / 2;
    // In the board plane, whose origin is kMapLift above the top edge and on the left column.
    d.DistanceScreen = {0, -(kMapLift + trayTop + art::kBoardTrayInset * side + d.DirY / 2)};
    return d;
}

namespace {

// Only the game screen's values; the home screen's ones are its own.
void SetGameValues(DistanceCat& d, const DistanceCat& fitted) {
    d.DistanceScreen = fitted.DistanceScreen;
    d.CatSize = fitted.CatSize;
    d.PosSkillBottom = fitted.PosSkillBottom;
    d.DirX = fitted.DirX;
    d.DirY = fitted.DirY;
}

}  // namespace

void SetLayouts(FixScreen& fix, int screenW, int screenH) {
    for (const LayoutRecord& r : LayoutRecords()) SetGameValues(fix.*r.field, FitGameLayout(r.w, r.h));
    // A fallback record fitted to its own size would leave a 1080x2400 phone a
    // band of nothing under the board, or a small tablet's items on its banner.
    const DistanceCat* chosen = &fix.CatMapFor(screenW, screenH);
    for (const LayoutRecord& r : LayoutRecords())
        if (&(fix.*r.field) == chosen) SetGameValues(fix.*r.field, FitGameLayout(screenW, screenH));
}

}  // namespace wp
