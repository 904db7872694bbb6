/*
 * Moves a frame of four bars over the pressable buttons and presses the framed one, so that keys
 * can do what a finger does. Move, Activate and Place each collect the pressable buttons afresh,
 * and focused_ counts only while it is found in that list, so a button that is gone is not
 * dereferenced. Move and Focus choose the button and Place draws the bars round it; Update repeats
 * Place while the ring is shown, which keeps it on a moving button. presses_ holds the engine's
 * press count as of the last Move or Focus, and a different count hides the ring.
 */
#include "engine/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace wp {

RootRect RootRectOf(const Element& e) {
    Vec2 size = e.RectSize();
    Affine toRoot = e.LocalToRoot();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (float fx : {0.f, 1.f})
        for (float fy : {0.f, 1.f}) {
            // Corners are taken relative to the pivot, the local origin: a width of 100 with
            // pivot.x 0.5 gives x of -50 and 50. All four are needed because a turn can make any
            // of them the outermost.
            Vec2 p = toRoot.Apply({(fx - e.pivot.x) * size.x, (fy - e.pivot.y) * size.y});
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    return {{(x0 + x1) / 2, (y0 + y1) / 2}, {x1 - x0, y1 - y0}};
}

bool FingerCanPress(Engine& engine, Button& button) {
    if (!button.interactable || !button.IsActiveAndEnabled()) return false;
    Element& e = button.GetElement();
    Vec2 size = e.RectSize();
    Vec2 centre = e.LocalToRoot().Apply({(0.5f - e.pivot.x) * size.x, (0.5f - e.pivot.y) * size.y});
    // Panels slide away off the screen and may stay active there: out of a finger's reach.
    Vec2 px = engine.RootToScreen(centre);
    if (px.x < 0 || px.y < 0 || px.x > float(engine.ScreenWidth()) || px.y > float(engine.ScreenHeight()))
        return false;
    // The hit may be a child drawn on the button, so its nearest Button is compared. Another
    // button lying on top gives a different pointer and so false.
    Element* hit = engine.HitTest(centre);
    return hit && hit->GetComponentInParent<Button>() == &button;
}

// ---- frame

void Frame::Build(Element& parent, const std::string& name, Color color, float thickness) {
    thickness_ = thickness;
    for (Element*& bar : bars_) {
        bar = &parent.CreateChild(name);
        Image& image = bar->AddImage();
        image.color = color;
        image.raycastTarget = false;
        bar->SetActive(false);
    }
}

void Frame::Show(const RootRect& r, float margin) {
    const Vec2 half = r.size * 0.5f + Vec2{margin, margin};
    const float t = thickness_;
    // The top and bottom bars take the corners and the side bars fit between them, so none
    // overlap. A 100 by 40 box with margin 12 and thickness 10 has half (62, 32): the top bar is
    // 144 wide at y 37, the side bars 64 high at x -67 and 67.
    const struct {
        Vec2 at, size;
    } sides[4] = {
        {{0, half.y + t / 2}, {2 * half.x + 2 * t, t}},
        {{0, -half.y - t / 2}, {2 * half.x + 2 * t, t}},
        {{-half.x - t / 2, 0}, {t, 2 * half.y}},
        {{half.x + t / 2, 0}, {t, 2 * half.y}},
    };
    for (int i = 0; i < 4; ++i) {
        if (!bars_[i]) continue;
        bars_[i]->SetActive(true);
        bars_[i]->SetSize(sides[i].size);
        bars_[i]->SetPosition(Vec3(r.centre + sides[i].at, 0));
    }
}

void Frame::Hide() {
    for (Element* bar : bars_)
        if (bar) bar->SetActive(false);
}

bool Frame::Shown() const {
    return bars_[0] && bars_[0]->ActiveSelf();
}

// ---- ring

void FocusRing::Awake() {
    Instance = this;
    frame_.Build(GetElement(), "FocusBar", color, thickness);
    presses_ = GetEngine().PlayerPresses();
    // A new screen has its own main button; the next key shows the ring there.
    GetEngine().screenLoaded.Add(this, [this](int) { Hide(); });
}

void FocusRing::OnDestroy() {
    // Another ring may have set Instance since, and its pointer must stay.
    if (Instance == this) Instance = nullptr;
}

namespace {
void Collect(Engine& engine, Element& e, std::vector<Button*>& out) {
    // An inactive element hides its whole subtree, so the walk stops here.
    if (!e.ActiveSelf()) return;
    if (Button* b = e.GetComponent<Button>(); b && FingerCanPress(engine, *b)) out.push_back(b);
    for (auto& c : e.Children()) Collect(engine, *c, out);
}
}  // namespace

std::vector<Button*> FocusRing::Candidates() {
    std::vector<Button*> out;
    Collect(GetEngine(), GetEngine().ScreenRoot(), out);
    Collect(GetEngine(), GetEngine().PersistentRoot(), out);
    return out;
}

Button* FocusRing::Valid(const std::vector<Button*>& candidates) const {
    return std::find(candidates.begin(), candidates.end(), focused_) != candidates.end() ? focused_ : nullptr;
}

// A panel's main button sits in its middle: where the ring starts.
Button* FocusRing::First(const std::vector<Button*>& candidates) {
    Button* best = nullptr;
    float bestDistance = 1e30f;
    for (Button* b : candidates) {
        // Squared distance from the root origin is enough for comparing. On a tie the earlier
        // candidate stays, so the screen's tree goes before the persistent one.
        Vec2 c = RootRectOf(b->GetElement()).centre;
        float d = c.x * c.x + c.y * c.y;
        if (d < bestDistance) bestDistance = d, best = b;
    }
    return best;
}

Button* FocusRing::Focused() {
    return Valid(Candidates());
}

void FocusRing::Hide() {
    shown_ = false;
    focused_ = nullptr;  // the next key starts again on the main button
    frame_.Hide();
}

bool FocusRing::Move(Vec2 d) {
    GetEngine().NoteInput();
    presses_ = GetEngine().PlayerPresses();
    std::vector<Button*> candidates = Candidates();
    Button* from = Valid(candidates);
    // The first key only brings the ring up, whatever its direction. A focused button that is no
    // longer pressable starts the ring again in the same way.
    if (!shown_ || !from) {
        shown_ = true;
        focused_ = from ? from : First(candidates);
        Place();
        return focused_ != nullptr;
    }
    // A button with onStep takes plain sideways keys as steps, so the ring leaves it only by a
    // move with a vertical part.
    if (from->onStep && d.y == 0 && d.x != 0) {
        from->onStep(d.x > 0 ? 1 : -1);
        Place();
        return true;
    }
    // The nearest button that way, a step aside counting double a step along.
    const Vec2 p = RootRectOf(from->GetElement()).centre;
    Button* best = nullptr;
    float bestCost = 1e30f;
    for (Button* b : candidates) {
        if (b == from) continue;
        const Vec2 v = RootRectOf(b->GetElement()).centre - p;
        const float along = v.x * d.x + v.y * d.y;
        if (along <= 1) continue;
        // Going right, a button at (100, 30) from here costs 100 + 2 * 30 = 160 and one at (150,
        // 0) costs 150, so the straight one wins though it is farther.
        const float cost = along + 2 * std::fabs(v.x * d.y - v.y * d.x);
        if (cost < bestCost) bestCost = cost, best = b;
    }
    if (best) focused_ = best;
    Place();
    return best != nullptr;
}

void FocusRing::Focus(Button& button) {
    shown_ = true;
    // Stored without a check: Place puts the ring on another button if this one is not pressable.
    focused_ = &button;
    presses_ = GetEngine().PlayerPresses();
    Place();
}

bool FocusRing::Activate() {
    GetEngine().NoteInput();
    std::vector<Button*> candidates = Candidates();
    Button* b = Valid(candidates);
    if (!shown_ || !b) {
        // The first press shows where the ring is before it presses anything.
        Move({0, 0});
        return false;
    }
    if (b->onStep) {
        b->onStep(1);
        return true;
    }
    GetEngine().ClickAt(b->GetElement());
    return true;
}

void FocusRing::Place() {
    if (!shown_) return;
    const std::vector<Button*> candidates = Candidates();
    Button* b = Valid(candidates);
    if (!b) {
        // The panel went: the ring moves to whatever is pressable now.
        focused_ = First(candidates);
        b = focused_;
    }
    // shown_ stays true with nothing pressable, so Update goes on looking and the ring returns
    // with the next pressable button.
    if (!b) return frame_.Hide();
    frame_.Show(RootRectOf(b->GetElement()), margin);
    GetElement().SetAsLastSibling();
}

void FocusRing::Update() {
    if (!shown_) return;
    if (GetEngine().PlayerPresses() != presses_) return Hide();
    Place();
}

}  // namespace wp
