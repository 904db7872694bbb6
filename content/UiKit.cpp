#include "content/UiKit.h"

#include <algorithm>

#include "content/GameArt.h"
#include "content/art/Art.h"
#include "content/art/SpriteLibrary.h"
#include "engine/Components.h"
#include "engine/Engine.h"

namespace wp::ui {

Element& Node(Element& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Element& e = parent.CreateChild(std::move(name));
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

Element& Label(Element& parent, std::string name, std::string_view text, float fontSize, Vec2 anchor,
               Vec2 pos, Vec2 size, Color color, float outline, Color outlineColor) {
    Element& e = Node(parent, std::move(name), anchor, pos, size);
    Text& t = e.AddText(text, fontSize);
    t.color = color;
    t.outline = outline;
    t.outlineColor = outlineColor;
    t.raycastTarget = false;
    return e;
}

Button& MakeButton(Element& e, std::string operation, Callback<void()> onClick) {
    if (e.image()) e.image()->raycastTarget = true;
    Button& b = e.AddComponent<Button>();
    b.AddListener(std::move(operation), std::move(onClick));
    b.onPressChanged = [](Button& button, bool pressed) {
        button.engine()
            .tweens()
            .Scale(button.element(), pressed ? 0.92f : 1.0f, 0.08f)
            .SetEase(Ease::OutQuad);
    };
    return b;
}

Element& Title(Element& card, std::string_view text, Vec2 pos, Vec2 box) {
    const float aspect = art::LetteringAspect(text);
    const float h = std::min(box.y, box.x / aspect);
    return Picture(card, "Title", GameSprite(SpriteLibrary::WordName(text)), kCentre, pos, {h * aspect, h});
}

Element& Stretched(Element& parent, std::string name) {
    Element& e = parent.CreateChild(std::move(name));
    e.Stretch();
    return e;
}

Element& Pad(Element& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Element& e = Node(parent, std::move(name), anchor, pos, size);
    e.AddImage(nullptr).color.a = 0;
    return e;
}

}  // namespace wp::ui
