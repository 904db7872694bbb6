/*
 * Checks which element lies under a point and which component hears the press, the moves and the
 * release that follow. Tests place boxes around the centre of the root frame, send pointer calls
 * and then step a frame to have them delivered. A press goes from the element hit up to the
 * nearest handler, and that handler keeps the pointer until the release. Button clicks build on
 * this: press and release must both resolve to the same interactable button.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"

namespace wp {
namespace {

class HitTest : public test::EngineTest {};

TEST_F(HitTest, FindsTheTopmostVisibleRaycastTarget) {
    // Back spans -300 to 300, Front 0 to 200 and Icon 75 to 125 along x. So x = 100 lies in all
    // three, 160 in Front and Back, -200 in Back alone and 400 in none.
    Element& back = Box("Back", {0, 0}, {600, 600});
    Element& front = Box("Front", {100, 0});
    Element& icon = Box("Icon", {100, 0}, {50, 50}, &front);
    EXPECT_EQ(engine.HitTest({100, 0}), &icon);   // a child draws over its parent
    EXPECT_EQ(engine.HitTest({160, 0}), &front);  // a later sibling over an earlier one
    EXPECT_EQ(engine.HitTest({-200, 0}), &back);
    EXPECT_EQ(engine.HitTest({400, 0}), nullptr);

    icon.GetImage()->raycastTarget = false;
    EXPECT_EQ(engine.HitTest({100, 0}), &front);
    front.SetActive(false);  // hidden: takes nothing, and neither do its children
    // The icon is made a target again after its parent is hidden, so the miss below comes from the
    // hidden parent and not from the flag.
    icon.GetImage()->raycastTarget = true;
    EXPECT_EQ(engine.HitTest({100, 0}), &back);
}

TEST_F(HitTest, FollowsScaleRotationAndPivot) {
    Element& e = Box("E", {0, 0}, {200, 100});
    // Half of 200 wide leaves 50 on each side of the centre, so x = 45 is inside and x = 55
    // outside.
    e.localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(engine.HitTest({45, 0}), &e);
    EXPECT_EQ(engine.HitTest({55, 0}), nullptr);
    e.localScale = {1, 1, 1};
    // The turned rect reaches 50 along x and 100 along y, so (0, 90) is inside and (90, 0)
    // outside.
    e.rotation = 90;  // now 100 wide, 200 tall
    EXPECT_EQ(engine.HitTest({0, 90}), &e);
    EXPECT_EQ(engine.HitTest({90, 0}), nullptr);
    e.rotation = 0;
    // With the pivot in the corner the rect spans 0 to 200 by 0 to 100, so nothing left of the
    // position is hit any more.
    e.pivot = {0, 0};  // the rect now starts at the position
    EXPECT_EQ(engine.HitTest({150, 50}), &e);
    EXPECT_EQ(engine.HitTest({-50, 0}), nullptr);
}

// A popup waiting to scale in, or a popped cat, sits at scale 0: it covers nothing.
TEST_F(HitTest, AnElementAtScaleZeroIsNeverHit) {
    Element& below = Box("Below", {0, 0}, {400, 400});
    Element& popup = Box("Popup", {300, 300});
    // At full scale the popup would span 200 to 400 on both axes and take the point (300, 300),
    // which Below, ending at 200, doesn't reach.
    popup.localScale = {0, 0, 1};
    EXPECT_EQ(engine.HitTest({0, 0}), &below);
    EXPECT_EQ(engine.HitTest({300, 300}), nullptr);
}

// One press and one release, with an optional change in between. The expected count is for button
// A; button B must get no click in any case.
struct ClickCase {
    // Also becomes part of the GoogleTest test name, so it has to be unique in the suite and made
    // of letters and digits.
    const char* name;
    Vec2 down, up;
    // Null when nothing changes between the two; the test checks for that before calling it.
    std::function<void(Element& a, Button& button)> between;  // runs between the press and the release
    int clicks;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the struct's bytes.
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class Clicks : public test::EngineTest, public testing::WithParamInterface<ClickCase> {};

// Button A at (-300, 0) with a label child; button B at (300, 0).
TEST_P(Clicks, HappenOnReleaseOverTheSameInteractableButton) {
    const ClickCase& c = GetParam();
    // A spans -400 to -200 and B 200 to 400 along x, so a release at (-330, 20) is still on A and
    // one at (0, 500) is on neither.
    Element& a = Box("A", {-300, 0});
    Box("Label", {-300, 0}, {100, 40}, &a);
    Element& b = Box("B", {300, 0});
    int clicksA = 0, clicksB = 0;
    Button& buttonA = a.AddComponent<Button>();
    buttonA.AddListener("OnClickA", [&] { ++clicksA; });
    b.AddComponent<Button>().AddListener("OnClickB", [&] { ++clicksB; });
    engine.Awaken();

    engine.PointerDown(c.down);
    // Delivers the press before the change is made, so the cases test a button altered while held
    // and not one altered before the press.
    engine.Frame(0.1f);
    if (c.between) c.between(a, buttonA);
    engine.PointerUp(c.up);
    engine.Frame(0.1f);
    EXPECT_EQ(clicksA, c.clicks);
    EXPECT_EQ(clicksB, 0);
    // The pressed state must end with the release in every case, including those where A was
    // disabled, hidden or covered and gave no click.
    EXPECT_FALSE(buttonA.IsPressed());
}

INSTANTIATE_TEST_SUITE_P(Rules, Clicks,
                         testing::Values(ClickCase{"PressAndReleaseOnA", {-300, 0}, {-330, 20}, nullptr, 1},
                                         ClickCase{"OnTheLabelOfA", {-300, 0}, {-300, 0}, nullptr, 1},
                                         ClickCase{"PressAReleaseOnB", {-300, 0}, {300, 0}, nullptr, 0},
                                         ClickCase{"PressBReleaseOnA", {300, 0}, {-300, 0}, nullptr, 0},
                                         ClickCase{"PressAReleaseOutside", {-300, 0}, {0, 500}, nullptr, 0},
                                         ClickCase{"NotInteractable",
                                                   {-300, 0},
                                                   {-300, 0},
                                                   [](Element&, Button& bt) { bt.interactable = false; },
                                                   0},
                                         ClickCase{"HiddenBeforeRelease",
                                                   {-300, 0},
                                                   {-300, 0},
                                                   [](Element& a, Button&) { a.SetActive(false); },
                                                   0},
                                         ClickCase{"CoveredBeforeRelease",
                                                   {-300, 0},
                                                   {-300, 0},
                                                   [](Element& a, Button&) {
                                                       // The cover is a later sibling of A, so it is on
                                                       // top, and its parents don't include the button. As
                                                       // a child of A it would act like the label, and the
                                                       // release would still count as a click.
                                                       Element& cover = a.Parent()->CreateChild("Cover");
                                                       cover.AddImage();
                                                       cover.SetPosition({-300, 0, 0});
                                                   },
                                                   0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitTest, APressGoesToTheNearestHandlerUpTheTree) {
    Element& a = Box("A", {0, 0});
    Element& label = Box("Label", {0, 0}, {50, 50}, &a);
    Button& button = a.AddComponent<Button>();
    int clicks = 0;
    button.AddListener("OnClickA", [&] { ++clicks; });
    engine.Awaken();
    engine.PointerDown({0, 0});
    engine.Frame(0.1f);
    EXPECT_TRUE(button.IsPressed());
    // The hit itself is the label, which has no handler of its own; the button on its parent took
    // the press.
    EXPECT_EQ(engine.HitTest({0, 0}), &label);
    engine.PointerUp({0, 0});
    engine.Frame(0.1f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, ANonInteractableButtonIsNotPressed) {
    Element& a = Box("A", {0, 0});
    Button& button = a.AddComponent<Button>();
    button.interactable = false;
    engine.Awaken();
    engine.PointerDown({0, 0});
    engine.Frame(0.1f);
    EXPECT_FALSE(button.IsPressed());
    // The press was already turned down in the frame above, so the release finds no held button to
    // click.
    button.interactable = true;  // made interactable while held: still no click
    int clicks = 0;
    button.AddListener("OnClickA", [&] { ++clicks; });
    engine.PointerUp({0, 0});
    engine.Frame(0.1f);
    EXPECT_EQ(clicks, 0);
}

// A panel rewires its own button from inside the click (as the end panels do).
TEST_F(HitTest, AListenerMayRewireItsOwnButton) {
    Element& a = Box("A", {0, 0});
    Button& button = a.AddComponent<Button>();
    std::vector<std::string> calls;
    auto* out = &calls;
    // The pointer out is captured by value and so lives inside the callable that
    // RemoveAllListeners takes off the button. That callable has to stay alive until it returns.
    button.AddListener("OnClickFirst", [&button, out] {
        button.RemoveAllListeners();
        button.AddListener("OnClickSecond", [out] { out->push_back("second"); });
        out->push_back("first");  // reads its captures after the rewiring
    });
    engine.Awaken();
    // The first click runs the first listener, which swaps in the second; the second click runs
    // that one alone. Each entry therefore appears once.
    for (int i = 0; i < 2; ++i) {
        engine.ClickAt(a);
        engine.Frame(0.1f);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(button.Runs("OnClickSecond"));
    EXPECT_FALSE(button.Runs("OnClickFirst"));
}

// Records what the pointer does to it.
struct DragLog : Behaviour {
    std::vector<std::string> heard;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    // Records the event and the pointer's x as a whole number, such as "drag 290". A drag or
    // release whose pressed element isn't this one gets a suffix, which would make the comparison
    // fail; a press is exempt from that check.
    void Note(const char* what, const PointerEvent& e) {
        heard.push_back(
            std::string(what) + " " + std::to_string(static_cast<int>(e.position.x)) +
            (e.pressed == &GetElement() || what == std::string("down") ? "" : " (pressed elsewhere)"));
    }
};

// Only the handler holding the press hears the pointer move, wherever it
// goes, until the release; a frame's moves reach it as the last one.
TEST_F(HitTest, AHeldPointerDragsTheElementThatTookThePress) {
    DragLog& a = Box("A", {0, 0}).AddComponent<DragLog>();
    DragLog& b = Box("B", {300, 0}).AddComponent<DragLog>();
    engine.Awaken();
    engine.PointerMove({0, 0});  // nothing held: no one hears it
    engine.PointerDown({10, 0});
    engine.Frame(0.1f);
    // Both moves fall in one frame, so 40 is never heard and the single drag reports 290.
    engine.PointerMove({40, 0});
    engine.PointerMove({290, 0});  // over B now
    engine.Frame(0.1f);
    // The move and the release share a frame, and the drag is still heard before the release. The
    // later move to 310 finds nothing held and is lost.
    engine.PointerMove({300, 0});
    engine.PointerUp({300, 0});
    engine.PointerMove({310, 0});  // after the release
    engine.Frame(0.1f);
    EXPECT_EQ(a.heard, (std::vector<std::string>{"down 10", "drag 290", "drag 300", "up 300"}));
    EXPECT_TRUE(b.heard.empty());
}

}  // namespace
}  // namespace wp
