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
inline constexpr std::array<Praise, 4> kPraises = {Praise::Good, Praise::Cool, Praise::Wow, Praise::Excellent};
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
std::string Cat(CatKind kind, bool smiling);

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
std::string IconHand();  // tutorial touch hint

std::string Wheel();
std::string WheelPointer();
std::string WheelSpinButton();

std::string Sparkle();
std::string Star();
std::string Smoke();
std::string Heart();
std::string GiftBox();
std::string Trophy();
std::string RankStar();
std::string Avatar();
std::string BoardTray();

// Artworks drawn for the aspect (width / height) they are shown at, since a
// square viewBox would be shrunk into a smaller square.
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

// Floating score glyphs, kDigitAspect wide.
std::string Digit(int digit);
std::string DigitPlus();

}  // namespace art
}  // namespace wp
