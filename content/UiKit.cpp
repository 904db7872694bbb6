/*
 * Builds the common pieces of a screen on top of one another. Node places an element, Picture and
 * Label add an image or text that ignores taps, and MakeButton makes an element react to them.
 * PillButton and Title combine these into finished parts.
 */
#include "content/UiKit.h"

#include <algorithm>
#include <cmath>

#include "content/GameArt.h"
#include "content/Language.h"
#include "content/art/Art.h"
#include "content/art/SpriteLibrary.h"
#include "engine/Components.h"
#include "engine/Engine.h"

namespace wp::ui {

Element& Node(Element& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Element& e = parent.CreateChild(std::move(name));
    // Both anchors share one point, so size is the element's own size and does not follow the
    // parent's.
    e.anchorMin = e.anchorMax = anchor;
    e.pivot = kCentre;
    e.sizeDelta = size;
    e.SetAnchoredPosition(pos);
    return e;
}

Element& Picture(Element& parent, std::string name, const Sprite& sprite, Vec2 anchor, Vec2 pos, Vec2 size) {
    Element& e = Node(parent, std::move(name), anchor, pos, size);
    e.AddImage(&sprite).raycastTarget = false;
    return e;
}

Element& Label(Element& parent, std::string name, const LabelLook& look) {
    Element& e = Node(parent, std::move(name), look.anchor, look.pos, look.size);
    Text& t = e.AddText("", look.fontSize);
    t.Set(look.text.text, look.text.msgid);
    t.color = look.color;
    t.outline = look.outline;
    t.outlineColor = look.outlineColor;
    t.raycastTarget = false;
    return e;
}

Button& MakeButton(Element& e, std::string operation, Callback<void()> onClick) {
    // Picture switched taps off, so they have to come back on here; an element with no image is
    // left as it is.
    if (e.GetImage()) e.GetImage()->raycastTarget = true;
    Button& b = e.AddComponent<Button>();
    b.AddListener(std::move(operation), std::move(onClick));
    b.onPressChanged = [](Button& button, bool pressed) {
        button.GetEngine()
            .Tweens()
            .Scale(button.GetElement(), pressed ? 0.92f : 1.0f, 0.08f)
            .SetEase(Ease::OutQuad);
    };
    return b;
}

Element& PillButton(Element& parent, std::string name, PillLook look) {
    Element& e = Picture(parent, std::move(name), *look.sprite, kCentre, look.pos, look.size);
    MakeButton(e, std::move(look.operation), std::move(look.onClick));
    // Without a given box the caption gets the pill's width less 60 and less twice its sideways
    // shift: a pill 400 wide with a shift of 30 leaves 280. Doubling the shift keeps 30 free at
    // the nearer end.
    const float x = look.captionAt.x;
    const Vec2 box = look.captionBox.x > 0 ? look.captionBox
                                           : Vec2{look.size.x - 60 - 2 * std::abs(x), look.size.y * 0.6f};
    Label(e, "Text",
          {.text = look.caption,
           .fontSize = look.fontSize,
           .pos = look.captionAt,
           .size = box,
           .color = Color::White(),
           .outline = look.outline});
    return e;
}

Element& Title(Element& card, std::string_view text, Vec2 pos, Vec2 box) {
    const float aspect = art::LetteringAspect(text);
    // The tighter limit wins. In a 600 by 100 box, lettering of aspect 4 becomes 400 by 100, and
    // aspect 8 becomes 600 by 75.
    const float h = std::min(box.y, box.x / aspect);
    Element& title =
        Picture(card, "Title", GameSprite(SpriteLibrary::WordName(text)), kCentre, pos, {h * aspect, h});
    LetteringWords(title, text, box);
    return title;
}

void LetteringWords(Element& lettering, std::string_view msgid, Vec2 box) {
    TitleText& words = lettering.AddComponent<TitleText>();
    words.msgid = std::string(msgid);
    words.text = &Label(lettering, "Text",
                        {.text = "",
                         .fontSize = box.y * 0.8f,
                         .size = box,
                         .color = Color::Rgb(0xffd24a),
                         .outline = box.y * 0.06f,
                         .outlineColor = kOutline});
    // Called last, when both msgid and text are set; the label was created empty.
    words.Refresh();
}

Element& Stretched(Element& parent, std::string name) {
    Element& e = parent.CreateChild(std::move(name));
    e.Stretch();
    return e;
}

Element& Pad(Element& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Element& e = Node(parent, std::move(name), anchor, pos, size);
    // Clear but still an image, so MakeButton finds one to turn taps on for.
    e.AddImage(nullptr).color.a = 0;
    return e;
}

}  // namespace wp::ui
