/*
 * Builds its whole set of SVG sprites in the constructor and hands them out by name. Each drawing
 * comes from an art function and is stored with its aspect and, where needed, a raster scale and a
 * flag; Add keeps the sprite list and the name index in step. The static name functions form many
 * of the keys, so a lookup should use them too. Get and Has then only search, and a name that is
 * not found yields a visible placeholder.
 */
#include "content/art/SpriteLibrary.h"

#include <cctype>

#include "engine/Log.h"

namespace wp {

namespace {

// Holds functions without parameters that draw a square picture, so the table can keep plain
// pointers and the constructor can give each the aspect 1.
struct Square {
    const char* name;
    std::string (*draw)();
};

const Square kSquares[] = {
    {"item_rainbow_cat", art::ItemRainbowCat},
    {"item_paw", art::ItemPaw},
    {"item_bomb", art::ItemBomb},
    {"item_rearrange", art::ItemRearrange},
    {"item_slot", art::ItemSlot},
    {"badge", art::Badge},
    {"coin", art::Coin},
    {"skill_marker", art::SkillMarker},
    {"icon_pause", art::IconPause},
    {"icon_sound_on", art::IconSoundOn},
    {"icon_sound_off", art::IconSoundOff},
    {"icon_home", art::IconHome},
    {"icon_shop", art::IconShop},
    {"icon_plus", art::IconPlus},
    {"icon_close", art::IconClose},
    {"icon_hand", art::IconHand},
    {"icon_rate", art::IconRate},
    {"icon_rank", art::IconRank},
    {"icon_stats", art::IconStats},
    {"icon_wheel", art::IconWheel},
    {"icon_time", art::IconTime},
    {"icon_video", art::IconVideo},
    {"icon_settings", art::IconSettings},
    {"knob", art::Knob},
    {"wheel", art::Wheel},
    {"wheel_pointer", art::WheelPointer},
    {"wheel_spin_button", art::WheelSpinButton},
    {"particle_sparkle", art::Sparkle},
    {"particle_star", art::Star},
    {"particle_smoke", art::Smoke},
    {"particle_heart", art::Heart},
    {"particle_claw", art::Claw},
    {"particle_ring", art::Ring},
    {"particle_burst", art::Burst},
    {"hint_glow", art::HintGlow},
    {"gift_box", art::GiftBox},
    {"trophy", art::Trophy},
    {"rank_star", art::RankStar},
    {"avatar", art::Avatar},
    {"board_tray", art::BoardTray},
};

// Solid magenta, so a wrong name stands out on screen.
const char* kMissingSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><rect x=\"0\" y=\"0\" width=\"100\" "
    "height=\"100\" fill=\"#ff00ff\"/></svg>";

}  // namespace

// A smiling blue cat in high contrast becomes cat_blue_smile_hc. The constructor and later lookups
// must agree on this order of parts.
std::string SpriteLibrary::CatName(CatKind kind, bool smiling, bool highContrast) {
    return "cat_" + std::string(CatKindName(kind)) + (smiling ? "_smile" : "_normal") +
           (highContrast ? "_hc" : "");
}

// Letters are lowered, spaces become underscores and the rest is dropped: WOW! gives word_wow.
// Texts that differ just in digits or punctuation get the same name, and Add then keeps the later
// one.
std::string SpriteLibrary::WordName(std::string_view text) {
    std::string name = "word_";
    for (char c : text) {
        if (c == ' ') name += '_';
        if (std::isalpha(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

std::string SpriteLibrary::DigitName(int digit) {
    return "digit_" + std::to_string(digit);
}

SpriteLibrary::SpriteLibrary() : missing{"missing", kMissingSvg, 1} {
    for (CatKind kind : kCatKinds)
        for (bool smiling : {false, true})
            for (bool contrast : {false, true})
                Add({CatName(kind, smiling, contrast), art::Cat(kind, smiling, contrast), 1});
    // Sad cats are made without a high-contrast form, so adding _hc to such a name finds only the
    // placeholder.
    for (CatKind kind : kCatKinds)
        Add({"cat_" + std::string(CatKindName(kind)) + "_sad", art::CatSad(kind), 1});
    for (const Square& s : kSquares) Add({s.name, s.draw(), 1});
    for (int d = 0; d <= 9; ++d) Add({DigitName(d), art::Digit(d), art::kDigitAspect});
    Add({"digit_plus", art::DigitPlus(), art::kDigitAspect});
    for (ButtonColour colour : kButtonColours) {
        const std::string name = "button_" + std::string(ButtonColourName(colour));
        Add({name, art::ButtonPill(colour, art::kButtonAspect, false), art::kButtonAspect});
        Add({name + "_pressed", art::ButtonPill(colour, art::kButtonAspect, true), art::kButtonAspect});
    }
    Add({"button_play", art::ButtonPlay(art::kBigButtonAspect, false), art::kBigButtonAspect});
    Add({"button_play_pressed", art::ButtonPlay(art::kBigButtonAspect, true), art::kBigButtonAspect});
    Add({"button_continue", art::ButtonContinue(art::kBigButtonAspect, false), art::kBigButtonAspect});
    Add({"button_continue_pressed", art::ButtonContinue(art::kBigButtonAspect, true), art::kBigButtonAspect});
    // Panels wait hidden for the end of a board and must not stall it: made with the screen.
    Add({"panel", art::Panel(art::kPanelAspect), art::kPanelAspect, 1, true});
    Add({"plate", art::Plate(art::kButtonAspect), art::kButtonAspect});
    // A quarter of the screen's size: scaled up, its gradient is within one level of a full-size raster.
    Add({"dimmer", art::Dimmer(art::kScreenAspect), art::kScreenAspect, 0.25f, true});
    // Half size: the wallpaper's prints are faint and soft-edged, and scaled up
    // they differ from a full-size raster by at most 4% on a few edge pixels,
    // for a quarter of the memory and of the rasterising time. A GL renderer
    // scales for nothing; the software one pays about 5 ms a frame at 1080x1920.
    Add({"background_home", art::BackgroundHome(art::kScreenAspect), art::kScreenAspect, 0.5f});
    Add({"background_game", art::BackgroundGame(art::kScreenAspect), art::kScreenAspect, 0.5f});
    Add({"time_bar_frame", art::TimeBarFrame(art::kTimeBarAspect), art::kTimeBarAspect});
    Add({"time_bar_fill", art::TimeBarFill(art::kTimeBarAspect), art::kTimeBarAspect});
    Add({"switch_on", art::SwitchTrack(true), art::kSwitchAspect});
    Add({"switch_off", art::SwitchTrack(false), art::kSwitchAspect});
    for (Praise praise : kPraises) {
        const std::string name = "praise_" + std::string(PraiseName(praise));
        // A banner pops in scaling: one raster each, made with the screen, scaled as it moves.
        Add({name, art::Ribbon(praise, art::kRibbonAspect), art::kRibbonAspect, 1, true});
        // The aspect is measured from the same text that PraiseWord draws; another text here would
        // stretch the word.
        Add({name + "_word", art::PraiseWord(praise), art::LetteringAspect(art::PraiseText(praise)), 1,
             true});
    }
    for (std::string_view word : kWords)
        Add({WordName(word), art::Lettering(word), art::LetteringAspect(word), 1, true});
    // Stored under a fixed key, since WordName would turn this text into word_whisker_pop.
    Add({"word_title", art::Lettering("WHISKER POP"), art::LetteringAspect("WHISKER POP")});
    Add({"title_plate", art::TitlePlate(art::kTitleAspect), art::kTitleAspect});
    Add({"stage_clear", art::StageClearBanner(art::kStageClearAspect), art::kStageClearAspect, 1, true});
}

// Logs an unknown name and returns the placeholder instead of failing, so the caller gets
// something to draw either way. Has answers the same question without a log entry.
const Sprite& SpriteLibrary::Get(std::string_view name) const {
    auto it = index.find(name);
    if (it != index.end()) return sprites[it->second];
    Log::Error("Sprite not found: " + std::string(name));
    return missing;
}

bool SpriteLibrary::Has(std::string_view name) const {
    return index.find(name) != index.end();
}

// A repeated name replaces the old sprite in its slot, so the positions held by the index stay
// right and the list gains no duplicate.
const Sprite& SpriteLibrary::Add(Sprite sprite) {
    auto it = index.find(sprite.name);
    if (it != index.end()) {
        sprites[it->second] = std::move(sprite);
        return sprites[it->second];
    }
    // The order matters: size() is the new sprite's position only before push_back, and the name
    // must be read before the sprite is moved from.
    index.emplace(sprite.name, sprites.size());
    sprites.push_back(std::move(sprite));
    return sprites.back();
}

}  // namespace wp
