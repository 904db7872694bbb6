/*
 * Keeps the tree of elements and works out where each one lies. A parent owns its children through
 * unique_ptr, in sibling order. Sizes and positions are stored relative to anchors in the parent's
 * rectangle and computed on request by walking up the tree, so nothing needs refreshing when a
 * parent changes. Switching an element on or off, or moving it to another parent, passes OnEnable
 * and OnDisable down the subtree only when its effective state changes.
 */
#include "engine/Element.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"

namespace wp {

Element::Element(Engine& engine, std::string n) : name(std::move(n)), engine_(engine) {}

Element::~Element() = default;

Element& Element::CreateChild(std::string childName) {
    auto child = std::make_unique<Element>(engine_, std::move(childName));
    child->parent_ = this;
    // Refers to the element itself, so it stays valid when children_ grows or is reordered.
    Element& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

// The element must already have a parent, so the root can't be moved. With keepWorld the
// root-frame position is restored, but rotation and scale aren't adjusted.
void Element::SetParent(Element* newParent, bool keepWorld) {
    assert(newParent && newParent != this && !newParent->IsChildOf(this));
    if (newParent == parent_) {
        SetAsLastSibling();
        return;
    }
    bool wasActive = ActiveInHierarchy();
    Vec3 world = keepWorld ? Position() : Vec3{};
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    assert(it != siblings.end());
    // Ownership is taken out first; erasing the slot while it still held the pointer would destroy
    // this element.
    std::unique_ptr<Element> self = std::move(*it);
    siblings.erase(it);
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (keepWorld) SetPosition(world);
    bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) PropagateActive(nowActive);
}

int Element::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return -1;
}

// index is the final place, counted after removal: in A B C D, moving A to 2 gives B C A D.
// Out-of-range values are clamped.
void Element::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int from = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == index) return;
    auto self = std::move(s[from]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + index, std::move(self));
}

void Element::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

// Follows names separated by slashes, one level per part. The first child with the name is taken
// and not backed out of, even if a later namesake holds the rest; an empty path returns this
// element.
Element* Element::Find(std::string_view path) {
    Element* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        Element* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part) { next = c.get(); break; }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur;
}

Element* Element::FindDeep(std::string_view n) {
    // Depth first: a child's whole subtree is searched before its next sibling, and this element's
    // own name isn't tested.
    for (auto& c : children_) {
        if (c->name == n) return c.get();
        if (Element* e = c->FindDeep(n)) return e;
    }
    return nullptr;
}

bool Element::IsChildOf(const Element* ancestor) const {
    for (const Element* e = parent_; e; e = e->parent_)
        if (e == ancestor) return true;
    return false;
}

bool Element::ActiveInHierarchy() const {
    for (const Element* e = this; e; e = e->parent_)
        if (!e->active_) return false;
    return true;
}

void Element::SetActive(bool active) {
    if (active == active_) return;
    bool was = ActiveInHierarchy();
    active_ = active;
    bool now = ActiveInHierarchy();
    if (was != now) PropagateActive(now);
}

void Element::PropagateActive(bool nowActive) {
    for (auto& c : components_) {
        Behaviour* b = c.get();
        if (b->destroyed_) continue;
        if (nowActive) {
            if (!b->awoken_) continue;  // Awaken() will deliver Awake and OnEnable
            if (b->enabled_ && !b->enabledCalled_) {
                b->enabledCalled_ = true;
                b->OnEnable();
            }
        } else if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
    }
    // A child switched off itself was inactive before and stays so, and its subtree with it.
    for (auto& ch : children_)
        if (ch->active_) ch->PropagateActive(nowActive);
}

// With anchors 0 and 1, a parent 400 wide and sizeDelta -20, the width is 380; with equal anchors
// sizeDelta is the size.
Vec2 Element::RectSize() const {
    Vec2 parentSize = parent_ ? parent_->RectSize() : Vec2{};
    return {sizeDelta.x + (anchorMax.x - anchorMin.x) * parentSize.x,
            sizeDelta.y + (anchorMax.y - anchorMin.y) * parentSize.y};
}

void Element::SetSize(Vec2 size) {
    Vec2 parentSize = parent_ ? parent_->RectSize() : Vec2{};
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parentSize.x,
                 size.y - (anchorMax.y - anchorMin.y) * parentSize.y};
}

void Element::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchored_ = {0, 0};
}

Vec2 Element::AnchorReference() const {
    if (!parent_) return {};
    Vec2 ps = parent_->RectSize();
    Vec2 pp = parent_->pivot;
    // the point of the anchor box this element's pivot refers to, relative to the parent's pivot
    Vec2 a = {Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    // With the parent's pivot centred and its width 400, anchors at 0 give -200; LocalPosition
    // adds anchored_, so 30 there lies at -170.
    return {(a.x - pp.x) * ps.x, (a.y - pp.y) * ps.y};
}

Vec3 Element::LocalPosition() const {
    Vec2 ref = AnchorReference();
    return {anchored_.x + ref.x, anchored_.y + ref.y, depth_};
}

void Element::SetLocalPosition(Vec3 p) {
    Vec2 ref = AnchorReference();
    anchored_ = {p.x - ref.x, p.y - ref.y};
    depth_ = p.z;
}

Affine Element::LocalToParent() const {
    Vec3 lp = LocalPosition();
    return Affine::Trs({lp.x, lp.y}, rotation, {localScale.x, localScale.y});
}

Affine Element::LocalToRoot() const {
    Affine m = LocalToParent();
    for (const Element* e = parent_; e; e = e->parent_) m = m.Then(e->LocalToParent());
    return m;
}

Vec3 Element::Position() const {
    Vec2 p = parent_ ? parent_->LocalToRoot().Apply(LocalPosition().XY()) : LocalPosition().XY();
    return {p.x, p.y, depth_};
}

void Element::SetPosition(Vec3 p) {
    // Undoes the parent's full transform, the reverse of Position; depth passes through unchanged.
    Vec2 local = parent_ ? parent_->LocalToRoot().Inverse().Apply({p.x, p.y}) : Vec2{p.x, p.y};
    SetLocalPosition({local.x, local.y, p.z});
}

Image& Element::AddImage(const Sprite* sprite) {
    if (!image_) image_ = std::make_unique<Image>();
    image_->sprite = sprite;
    return *image_;
}

Text& Element::AddText(std::string_view s, float fontSize) {
    if (!text_) text_ = std::make_unique<Text>();
    text_->text = std::string(s);
    text_->fontSize = fontSize;
    return *text_;
}

void Element::AttachComponent(Behaviour* b) {
    // Set before Register, so the component can already reach its element and engine there.
    b->element_ = this;
    engine_.Register(b);
}

}  // namespace wp
