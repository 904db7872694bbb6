/*
 * Chooses one of the layout records held by this component from the screen's size in pixels.
 * CatMap reads the current size and hands it to CatMapFor, which tries width and height together,
 * then width alone, then a default record. The result is a reference into this component, so it is
 * good only while the component lives. Awake keeps the first component as the shared Instance and
 * destroys a later one.
 */
#include "board/FixScreen.h"

#include "engine/Engine.h"

namespace wp {

void FixScreen::Awake() {
    if (Instance && Instance != this) {
        GetEngine().Destroy(GetElement());
        return;
    }
    Instance = this;
}

void FixScreen::OnDestroy() {
    // A duplicate destroyed by Awake also ends here; the test keeps it from clearing the Instance
    // of the one that stays.
    if (Instance == this) Instance = nullptr;
}

const DistanceCat& FixScreen::CatMap() const {
    return CatMapFor(GetEngine().ScreenWidth(), GetEngine().ScreenHeight());
}

const DistanceCat& FixScreen::CatMapFor(int w, int h) const {
    struct Exact {
        int w, h;
        DistanceCat FixScreen::*record;
    };
    // First match wins; the order is part of the behaviour.
    static constexpr Exact kExact[] = {
        {720, 1280, &FixScreen::catDistance720x1280},   {720, 1440, &FixScreen::catDistance720x1440},
        {768, 1184, &FixScreen::catDistance768x1184},   {900, 1600, &FixScreen::catDistance900x1600},
        {1080, 2160, &FixScreen::catDistance1080x2160}, {1080, 2220, &FixScreen::catDistance1080x2220},
        {1080, 2191, &FixScreen::catDistance1080x2191}, {1080, 1920, &FixScreen::catDistance1080x1920},
        {1440, 2960, &FixScreen::catDistance1440x2960}, {1440, 2880, &FixScreen::catDistance1440x2880},
        {1440, 2560, &FixScreen::catDistance1440x2560}, {1440, 3040, &FixScreen::catDistance1440x3040},
        {1536, 2048, &FixScreen::catDistance1536x2048}, {1536, 1952, &FixScreen::catDistance1536x1952},
        {1600, 2560, &FixScreen::catDistance1600x2560}, {1800, 2560, &FixScreen::catDistance1800x2560},
        {800, 1280, &FixScreen::catDistance800x1280},   {810, 1440, &FixScreen::catDistance810x1440},
    };
    for (const auto& e : kExact)
        if (e.w == w && e.h == h) return this->*e.record;
    struct ByWidth {
        int w;
        DistanceCat FixScreen::*record;
    };
    // Reached when no exact pair matched: 1080 x 2400 takes the 1080x2220 record, while 900 x 1700
    // has no row here and falls through to 768x1280.
    static constexpr ByWidth kByWidth[] = {
        {1080, &FixScreen::catDistance1080x2220},
        {720, &FixScreen::catDistance720x1280},
        {1440, &FixScreen::catDistance1440x2960},
        {1536, &FixScreen::catDistance1536x2048},
    };
    for (const auto& e : kByWidth)
        if (e.w == w) return this->*e.record;
    return catDistance768x1280;
}

}  // namespace wp
