#pragma once

#include <array>
#include <string>
#include <string_view>

// The game's artwork, written as SVG so every sprite is rasterised crisp at the
// size it is shown. One look throughout: warm saturated pastels, thick rounded
// outlines in a darker shade of each fill, a soft gradient and a white gloss.
// No words inside the artwork: labels are the engine's text drawn on top.
namespace wp {

// The five cat kinds, in the order of the cat pool (saved cell codes 0 to 4).
enum class CatKind { Yellow, Purple, Blue, Green, White };
inline constexpr std::array<CatKind, 5> kCatKinds = {CatKind::Yellow, CatKind::Purple, CatKind::Blue,
                                                     CatKind::Green, CatKind::White};
std::string_view CatKindName(CatKind kind);  // "yellow", "purple", ...

enum class ButtonColour { Green, Orange, Blue };
inline constexpr std::array<ButtonColour, 3> kButtonColours = {ButtonColour::Green, ButtonColour::Orange,
                                                               ButtonColour::Blue};
std::string_view ButtonColourName(ButtonColour colour);

// The combo banners; the word itself is engine text on the ribbon.
enum class Praise { Good, Cool, Wow, Excellent };
inline constexpr std::array<Praise, 4> kPraises = {Praise::Good, Praise::Cool, Praise::Wow,
                                                   Praise::Excellent};
std::string_view PraiseName(Praise praise);

namespace art {

// Width / height of the artworks that are not square.
inline constexpr float kScreenAspect = 1080.0f / 1920.0f;
inline constexpr float kButtonAspect = 3.0f;
inline constexpr float kBigButtonAspect = 3.4f;
inline constexpr float kPanelAspect = 0.8f;
inline constexpr float kTimeBarAspect = 7.0f;
inline constexpr float kDigitAspect = 0.72f;
inline constexpr float kRibbonAspect = 3.2f;
inline constexpr float kStageClearAspect = 2.4f;
// Room for a word on a praise ribbon: this share of the ribbon's width, and at
// most this share of its height, centred.
inline constexpr float kRibbonWordWidth = 0.62f;
inline constexpr float kRibbonWordHeight = 0.45f;
inline constexpr float kTitleAspect = 2.2f;

// The board tray's cell area starts this far in from each edge, as a share of
// the tray's side; the 10x10 cells fill the rest exactly.
inline constexpr float kBoardTrayInset = 0.03f;
inline constexpr int kBoardCells = 10;

// Wheel: segment k (0..7) is centred on the direction k * 45 degrees clockwise
// from straight up in the unturned artwork; odd segments are the item ones.
inline constexpr int kWheelSegments = 8;
// Distance of a segment icon's centre from the wheel centre, as a share of the
// wheel's side, and the icon size that fits a segment.
inline constexpr float kWheelIconRadius = 0.30f;
inline constexpr float kWheelIconSize = 0.15f;

// Square artworks (viewBox 100 x 100 unless said otherwise).
std::string Cat(CatKind kind, bool smiling, bool highContrast = false);
// The fur's main colour ("#rrggbb") in either palette.
std::string_view CatFurColour(CatKind kind, bool highContrast);
std::string CatSad(CatKind kind);      // the lose panel's cat
std::string TitlePlate(float aspect);  // plaque with cat ears behind the home screen's title

std::string ItemRainbowCat();
std::string ItemPaw();
std::string ItemBomb();
std::string ItemRearrange();
std::string Coin();
std::string SkillMarker();  // glow ring put over the armed item's button
std::string ItemSlot();     // rounded square the item icons sit on
std::string Badge();        // small round count badge

std::string IconPause();
std::string IconSoundOn();
std::string IconSoundOff();
std::string IconHome();
std::string IconShop();
std::string IconPlus();
std::string IconClose();
std::string IconHand();   // tutorial touch hint, fingertip at the top left
std::string IconRate();   // star
std::string IconRank();   // trophy, the leaderboards
std::string IconStats();  // rising bars, the player's statistics
std::string IconWheel();  // the lucky wheel's button on the home screen
std::string IconTime();   // stopwatch, time mode
std::string IconVideo();  // watch a rewarded video
// A gear: the settings.
std::string IconSettings();
// The settings card's controls: an on/off switch track and a round knob that
// rides it (and the volume sliders).
inline constexpr float kSwitchAspect = 1.9f;
std::string SwitchTrack(bool on);
std::string Knob();

std::string Wheel();
std::string WheelPointer();
std::string WheelSpinButton();

std::string Sparkle();
std::string Star();
std::string Smoke();
std::string Heart();
std::string Claw();   // paw item's scratch
std::string Ring();   // expanding shock ring
std::string Burst();  // bomb flash
std::string HintGlow();  // soft warm ring laid over each cat of the hinted group
std::string GiftBox();
std::string Trophy();
std::string RankStar();
std::string Avatar();
std::string BoardTray();

// Artworks drawn for the aspect (width / height) they are shown at, since a
// square viewBox would be shrunk into a smaller square. The ribbons, the
// stage-clear banner and the title plaque are wide by nature: an aspect below 1
// is drawn at 1.
std::string ButtonPill(ButtonColour colour, float aspect, bool pressed);
std::string ButtonPlay(float aspect, bool pressed);      // big green pill with a play mark
std::string ButtonContinue(float aspect, bool pressed);  // big orange pill with a resume mark
std::string Panel(float aspect);                         // cream card
std::string Plate(float aspect);                         // soft inset plate behind HUD labels and list rows
std::string Dimmer(float aspect);                        // dark veil behind an open panel
std::string BackgroundHome(float aspect);
std::string BackgroundGame(float aspect);
std::string TimeBarFrame(float aspect);
std::string TimeBarFill(float aspect);
std::string Ribbon(Praise praise, float aspect);
std::string StageClearBanner(float aspect);
std::string TableStripe(float aspect);  // the faint band behind every other row of a table

// The praise words and other short titles as lettering in the digits' style
// (letters A C D E G H I K L N O P R S T W X and "!"; others are skipped). Its width
// depends on the text: LetteringAspect gives width / height.
std::string_view PraiseText(Praise praise);    // "GOOD", "COOL", "WOW!", "EXCELLENT"
std::string PraiseWord(Praise praise);         // white lettering outlined in the ribbon's tone
std::string Lettering(std::string_view text);  // warm yellow lettering, e.g. "STAGE CLEAR"
float LetteringAspect(std::string_view text);

// Floating score glyphs, kDigitAspect wide.
std::string Digit(int digit);
std::string DigitPlus();

}  // namespace art
}  // namespace wp
