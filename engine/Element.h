#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace wp {

class Behaviour;
class Engine;
class Element;

enum class FillMethod { Horizontal, Vertical, Radial360 };

// The visual of an element: a sprite tinted by a colour.
struct Image {
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;
    bool enabled = true;
};

enum class TextAlign { Left, Center, Right };

struct Text {
    std::string text;
    // The English words when text is their translation: a language switch starts from them.
    std::string msgid;
    float fontSize = 48;  // canvas units
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool bold = true;
    float outline = 0;  // outline width in canvas units; 0 for none
    Color outlineColor = Color::Rgb(0x000000);
    bool raycastTarget = false;
    bool enabled = true;
    // Words and the English they came from go together, or a switch re-words a label wrongly.
    void Set(std::string_view words, std::string_view english) {
        text = words;
        msgid = english;
    }
};

// One node of a screen's tree. The parent owns its children; components are
// owned by their element. Positions: localPosition is in the parent's frame
// (z is depth, kept but not used for ordering); anchoredPosition is the same
// point measured from the parent's anchor reference point.
class Element {
  public:
    Element(Engine& engine, std::string name);
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    Engine& GetEngine() const { return engine_; }

    std::string name;
    std::string tag;

    // Hierarchy
    Element* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Element>>& Children() const { return children_; }
    Element& CreateChild(std::string childName);
    // Moves this element (with everything it owns) under another parent, at the end of its children.
    // keepWorld keeps the root-frame position.
    void SetParent(Element* newParent, bool keepWorld = false);
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    int SiblingIndex() const;
    Element* Find(std::string_view path);      // direct "a/b/c" path below this element
    Element* FindDeep(std::string_view name);  // first descendant with the name, depth first
    bool IsChildOf(const Element* ancestor) const;

    // Activity
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Transform
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec2 AnchoredPosition() const { return anchored_; }
    void SetAnchoredPosition(Vec2 p) { anchored_ = p; }
    Vec3 Position() const;  // in the root frame
    void SetPosition(Vec3 p);
    float Depth() const { return depth_; }
    Vec3 localScale = {1, 1, 1};
    float rotation = 0;  // degrees, counter-clockwise, not wrapped

    // Rect
    Vec2 sizeDelta = {100, 100};
    Vec2 anchorMin = {0.5f, 0.5f};
    Vec2 anchorMax = {0.5f, 0.5f};
    Vec2 pivot = {0.5f, 0.5f};
    Vec2 RectSize() const;    // size after stretching anchors
    void SetSize(Vec2 size);  // for equal anchors: the plain size
    void Stretch();           // fill the parent (anchors 0..1, no offset)

    // Matrices: local to parent, and local to root frame.
    Affine LocalToParent() const;
    Affine LocalToRoot() const;

    // Visuals (at most one of the two is used by content)
    Image* GetImage() const { return image_.get(); }
    Text* GetText() const { return text_.get(); }
    Image& AddImage(const Sprite* sprite = nullptr);
    Text& AddText(std::string_view s = {}, float fontSize = 48);

    // Components
    template <typename T, typename... A>
    T& AddComponent(A&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    T* GetComponentInChildren() const;
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return components_; }

  private:
    friend class Engine;
    Vec2 AnchorReference() const;  // the anchor point in the parent's local frame
    void PropagateActive(bool nowActive);
    void AttachComponent(Behaviour* b);

    Engine& engine_;
    Element* parent_ = nullptr;
    std::vector<std::unique_ptr<Element>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    std::unique_ptr<Image> image_;
    std::unique_ptr<Text> text_;
    Vec2 anchored_ = {0, 0};
    float depth_ = 0;
    bool active_ = true;
};

}  // namespace wp

#include "engine/Behaviour.h"

namespace wp {

template <typename T, typename... A>
T& Element::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    components_.push_back(std::move(owned));
    AttachComponent(&ref);
    return ref;
}

template <typename T>
T* Element::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
T* Element::GetComponentInParent() const {
    for (const Element* e = this; e; e = e->parent_)
        if (auto* t = e->GetComponent<T>()) return t;
    return nullptr;
}

template <typename T>
T* Element::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->GetComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace wp
