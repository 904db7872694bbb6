#pragma once

#include <string>
#include <string_view>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Translations.h"

namespace wp {

class Button;
class Element;
struct Sprite;

// Small builders for screen content. Every element is anchored at one point of
// its parent (anchor) and placed relative to it (pos), with its pivot at its centre.
namespace ui {

inline constexpr Vec2 kTop = {0.5f, 1.0f};
inline constexpr Vec2 kBottom = {0.5f, 0.0f};
inline constexpr Vec2 kCentre = {0.5f, 0.5f};

// Warm palette shared by the screens.
inline constexpr Color kInk = Color::Rgb(0x5a3a22);
inline constexpr Color kCream = Color::Rgb(0xfff4e0);
inline constexpr Color kOutline = Color::Rgb(0x8a4b1c);

Element& Node(Element& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size);
// A picture that lets taps through.
Element& Picture(Element& parent, std::string name, const Sprite& sprite, Vec2 anchor, Vec2 pos, Vec2 size);
// A line of text that lets taps through. Fields are named at the call, in
// this order; most labels give the first four and keep the rest.
struct LabelLook {
    Words text;
    float fontSize = 0;
    Vec2 pos = {};
    Vec2 size = {};
    Color color = kInk;
    float outline = 0;
    Color outlineColor = kOutline;
    Vec2 anchor = kCentre;
};
Element& Label(Element& parent, std::string name, const LabelLook& look);
// Makes e a button running `operation`, with a small dip while pressed.
Button& MakeButton(Element& e, std::string operation, Callback<void()> onClick);
// A pill-shaped button with its caption "Text" in white, outlined letters.
struct PillLook {
    const Sprite* sprite = nullptr;
    Vec2 pos = {};
    Vec2 size = {};
    std::string operation;
    Callback<void()> onClick;
    Words caption = "";
    float fontSize = 0;
    Vec2 captionAt = {0, 4};
    Vec2 captionBox = {};  // left zero: the pill less its rounded ends
    float outline = 4;
};
// Returns the button; its caption is its child "Text".
Element& PillButton(Element& parent, std::string name, PillLook look);
Element& Stretched(Element& parent, std::string name);
// A panel title in lettering, as large as fits the box; it shows the moment
// its panel does, with no text to lay out.
Element& Title(Element& card, std::string_view text, Vec2 pos, Vec2 box);
// Lettering drawn for an English msgid shows other languages' words as text in box.
void LetteringWords(Element& lettering, std::string_view msgid, Vec2 box);
// An invisible touch target: make it the button and put the button's picture
// inside it, so a small picture still takes a thumb-sized tap.
Element& Pad(Element& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size);

}  // namespace ui
}  // namespace wp
