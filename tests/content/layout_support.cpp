/*
 * Loads a screen at a phone's size and measures what it draws, as boxes in the root frame, which
 * gtest expectations then compare. BoxOf turns one element into a box, the tree walks gather
 * these, and ExpectPanelFits joins them with the canvas, the banner, the score, the buttons and
 * the texts. Boxes stay in canvas units; touch sizes and text rasters go through CanvasScale to
 * real pixels. A panel has to be open and settled before it is measured, as a box shows just the
 * moment it is taken.
 */
#include "tests/content/layout_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/PreferenceStore.h"
#include "engine/ScreenDensity.h"
#include "gameui/UIGame.h"
#include "persistence/StringData.h"

namespace wp::layout {

// Each row is width and height in pixels, dpi, then banner height in dp. The test suite takes its
// case names from width and height alone, and gtest wants those unique, so a size may stand here
// once.
const std::vector<Phone> kPhones = {
    {720, 1280, 320, 50},  {768, 1280, 320, 50},  {720, 1440, 320, 50},  {900, 1600, 360, 50},
    {1080, 2220, 420, 50}, {1080, 2160, 420, 50}, {1080, 1920, 420, 50}, {1440, 2560, 560, 50},
    {1440, 2880, 560, 50}, {1440, 2960, 560, 50}, {1440, 3040, 560, 50}, {1536, 2048, 320, 90},
    {1536, 1952, 320, 90}, {1600, 2560, 320, 90}, {1800, 2560, 320, 90}, {768, 1184, 320, 50},
    {800, 1280, 213, 50},  {810, 1440, 320, 50},  {1080, 2191, 420, 50}, {1080, 2400, 420, 50},
    {1200, 1920, 320, 50}, {600, 1024, 160, 50},
};

std::string Name(const Phone& p) {
    return std::to_string(p.w) + "x" + std::to_string(p.h);
}
std::ostream& operator<<(std::ostream& os, const Phone& p) {
    return os << Name(p);
}

// An empty box is neutral, so callers can start from a default Box and fold others into it.
// Without the two checks the default's l = 1 and b = 1 would leak in: joined with 5..10 it would
// give 1..10.
Box Box::Union(const Box& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(l, o.l), std::min(b, o.b), std::max(r, o.r), std::max(t, o.t)};
}

// Boxes must share more than half a unit on both axes. With one ending at r = 100, a neighbour
// starting at 99.6 merely touches (99.6 is not below 99.5), while one starting at 99.4 overlaps.
bool Box::Overlaps(const Box& o) const {
    constexpr float kTouch = 0.5f;
    return !Empty() && !o.Empty() && l < o.r - kTouch && o.l < r - kTouch && b < o.t - kTouch &&
           o.b < t - kTouch;
}

// Emptiness is not looked at here: the default box, 1..0, passes as inside a canvas around the
// origin. ExpectPanelFits therefore rules out an empty card before it asks.
bool Box::Inside(const Box& o) const {
    constexpr float kSlack = 0.5f;
    return l >= o.l - kSlack && r <= o.r + kSlack && b >= o.b - kSlack && t <= o.t + kSlack;
}

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.l << ".." << b.r << " x " << b.b << ".." << b.t << "]";
}

Box BoxOf(const Element& e) {
    Vec2 size = e.RectSize();
    Vec2 lo = {-e.pivot.x * size.x, -e.pivot.y * size.y}, hi = lo + size;
    Affine m = e.LocalToRoot();
    Box out;
    // All four corners go through the transform, because under a rotation the extremes may come
    // from the other diagonal. Each becomes a box of no size, which does not count as empty, so
    // Union keeps it.
    for (Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
        Vec2 p = m.Apply(corner);
        out = out.Union(Box{p.x, p.y, p.x, p.y});
    }
    return out;
}

// A hidden element cuts off its whole subtree unless withHidden is set. One that is see-through or
// has no size adds nothing itself, but its children still count. Parents are not asked, so an
// element under a hidden parent still gives a box.
Box Drawn(const Element& e, bool withHidden) {
    if (!withHidden && !e.ActiveSelf()) return {};
    Box out;
    bool draws = (e.GetImage() && e.GetImage()->color.a > 0) || (e.GetText() && !e.GetText()->text.empty());
    if (draws && e.RectSize().x > 0 && e.RectSize().y > 0) out = BoxOf(e);
    for (const auto& child : e.Children()) out = out.Union(Drawn(*child, withHidden));
    return out;
}

// Keeps the boxes apart where Drawn joins them: a joined box would also cover the gaps between
// parts, and something lying in such a gap would wrongly count as overlapping.
std::vector<Box> DrawnParts(const Element& e) {
    std::vector<Box> out;
    std::function<void(const Element&)> walk = [&](const Element& x) {
        if (!x.ActiveSelf()) return;
        bool draws =
            (x.GetImage() && x.GetImage()->color.a > 0) || (x.GetText() && !x.GetText()->text.empty());
        if (draws) out.push_back(BoxOf(x));
        for (const auto& child : x.Children()) walk(*child);
    };
    walk(e);
    return out;
}

// The origin is the middle of the canvas, so 720 by 1280 units give -360..360 by -640..640.
Box Canvas(const Engine& engine) {
    Vec2 half = engine.CanvasSize() * 0.5f;
    return {-half.x, -half.y, half.x, half.y};
}

namespace {

// A text the renderer shrinks to less than this share of its size reads too small;
// the lines of a text may stand out of its box by this share of the box's height.
constexpr float kMostShrink = 0.8f;
constexpr float kMostOverhang = 1.3f;

GameHarness::Options OptionsFor(const Phone& p, int screen, std::string_view language) {
    GameHarness::Options o;
    o.language = std::string(language);
    o.width = p.w;
    o.height = p.h;
    o.screen = screen;
    // The constructor loads the screen itself, after it has written the preferences.
    o.load = false;
    return o;
}

}  // namespace

// The order matters: preferences first, so the loading screen reads them, then the board, then the
// banner over it. Screens other than 1 return early and leave ads null, which Banner takes as no
// banner.
Screen::Screen(const Phone& p, int index, const Prefs& prefs, std::string_view language)
    : phone(p), screen(index), h(OptionsFor(p, index, language)) {
    for (auto [key, value] : prefs) PreferenceStore::SetInt(key, value);
    h.LoadScreen(screen);
    if (screen != 1) {
        h.RunFor(0.5f);
        return;
    }
    h.WaitForBoard();
    Element& layer = GetEngine().PersistentRoot().CreateChild("AdLayer");
    layer.SetSize(GetEngine().CanvasSize());
    ads = std::make_unique<AdOverlay>(layer);
    ads->ShowBanner("admob");
    h.Frame();
}

// A missing name fails the test but does not stop it, so callers still have to deal with the null.
Element* Screen::Find(std::string_view name) {
    Element* e = GetEngine().FindByName(name);
    if (!e) ADD_FAILURE() << "no element " << name;
    return e;
}

Box Screen::Banner() {
    Element* e = ads ? GetEngine().FindByName("AdBanner") : nullptr;
    return e && e->ActiveInHierarchy() ? BoxOf(*e) : Box{};
}

// What the panel's root draws itself is left out, as just its first child is measured. A missing
// or childless panel gives an empty box.
Box Screen::Card(std::string_view panel) {
    Element* e = Find(panel);
    if (!e || e->Children().empty()) return {};
    return Drawn(*e->Children().front());
}

// Measures the button's whole rectangle, not its picture, in pixels against a minimum in dp. At
// 320 dpi a dp is two pixels, so the same button needs twice the pixels it would at 160.
void Screen::ExpectButtonsFit(Element& root, const std::string& where) {
    const float minPx = DpToPx(kMinTouchDp, phone.dpi);
    const float scale = GetEngine().CanvasScale();
    std::function<void(Element&)> walk = [&](Element& e) {
        if (!e.ActiveSelf()) return;
        if (e.GetComponent<Button>()) {
            Box b = BoxOf(e);
            EXPECT_GE(b.Width() * scale, minPx) << where << ": " << e.name << " is too narrow to tap";
            EXPECT_GE(b.Height() * scale, minPx) << where << ": " << e.name << " is too low to tap";
        }
        for (const auto& child : e.Children()) walk(*child);
    };
    walk(root);
}

// Made on first use and then kept, so a screen that measures no text and takes no picture never
// pays for it. Inside the class this name hides the free Canvas(engine).
Offscreen& Screen::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<Offscreen>(
            phone.w, phone.h, FontFiles::InFolder(std::string(WP_BINARY_DIR) + "/assets/fonts"));
        EXPECT_TRUE(canvas_->Ok()) << canvas_->Error();
    }
    return *canvas_;
}

void Screen::ExpectTextsFit(Element& root, const std::string& where) {
    TextCache& texts = Canvas().Tree().Texts();
    ASSERT_TRUE(texts.HasFonts());
    const float canvasScale = GetEngine().CanvasScale();
    std::function<void(Element&)> walk = [&](Element& e) {
        if (!e.ActiveSelf()) return;
        for (const auto& child : e.Children()) walk(*child);
        // Texts side by side on one parent keep to their own boxes.
        for (std::size_t i = 0; i < e.Children().size(); ++i)
            for (std::size_t j = i + 1; j < e.Children().size(); ++j) {
                const Element &a = *e.Children()[i], &b = *e.Children()[j];
                if (a.ActiveSelf() && b.ActiveSelf() && a.GetText() && b.GetText() &&
                    !a.GetText()->text.empty() && !b.GetText()->text.empty()) {
                    EXPECT_FALSE(BoxOf(a).Overlaps(BoxOf(b))) << where << ": texts " << a.name << " and "
                                                              << b.name << " of " << e.name << " overlap";
                }
            }
        const Text* t = e.GetText();
        if (!t || t->text.empty() || !t->enabled || e.RectSize().x <= 0) return;
        // Pixels per unit of the element's own frame, with the scales of its parents included. An
        // element 200 wide that spans 300 in the root, at a canvas scale of 2, gets 3, so a font
        // size of 20 is measured at 60 pixels.
        const float pxPerUnit = BoxOf(e).Width() / e.RectSize().x * canvasScale;
        const int px = static_cast<int>(std::lround(t->fontSize * pxPerUnit));
        // A thin outline never rounds away: 0.1 units at 3 pixels per unit is 0.3, which would
        // round to 0 and is raised to 1.
        const int outline =
            t->outline > 0 ? std::max(1, static_cast<int>(std::lround(t->outline * pxPerUnit))) : 0;
        // Measured whole, with no width to shrink into; its own owner keeps the raster exact.
        const TextCache::Rendered* r = texts.Get({t->text, px, 0, outline, t->bold, t->align}, &e.name);
        if (!r) return;
        const float width = static_cast<float>(r->w + 2 * outline) / pxPerUnit;
        const float height = static_cast<float>(r->h) / pxPerUnit;
        // A box 200 wide takes a text of up to 250, as 250 * 0.8 = 200.
        EXPECT_LE(width * kMostShrink, e.RectSize().x)
            << where << ": \"" << t->text << "\" in " << e.name << " is " << width << " wide for a box of "
            << e.RectSize().x;
        // The height is judged after the shrinking: a text 250 wide and 50 high in a box 200 wide
        // shrinks by 0.8 to 40 high, which needs a box at least 40 / 1.3, about 31, high.
        const float shrink = std::min(1.0f, e.RectSize().x / width);
        EXPECT_LE(height * shrink, e.RectSize().y * kMostOverhang)
            << where << ": \"" << t->text << "\" in " << e.name << " is " << height * shrink
            << " high for a box of " << e.RectSize().y;
    };
    walk(root);
}

void Screen::Shoot(const std::string& state) {
    // Drawing and writing the pictures is most of a layout run's time, and only a person looks at them.
    static const bool asked = std::getenv("WP_LAYOUT_SHOTS") != nullptr;
    if (!asked) return;
    const std::filesystem::path dir = std::filesystem::path(WP_BINARY_DIR) / "layout-shots";
    std::filesystem::create_directories(dir);
    Canvas().Draw(GetEngine());
    EXPECT_EQ(Canvas().SavePng((dir / (Name(phone) + "-" + state + ".png")).string()), "");
}

}  // namespace wp::layout

namespace wp::layout {

// The ASSERTs leave just this function, so a caller goes on after a panel that is not open.
void ExpectPanelFits(Screen& s, std::string_view panel) {
    Element* root = s.Find(panel);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->ActiveInHierarchy()) << panel << " is not open";
    const Box card = s.Card(panel);
    ASSERT_FALSE(card.Empty()) << panel << " draws nothing";
    Box room = Canvas(s.GetEngine());
    // The room's floor rises to the banner's top edge: with a canvas from -640 and a banner up to
    // -540, the card has to stay above -540.
    if (Box banner = s.Banner(); !banner.Empty()) room.b = banner.t;
    EXPECT_TRUE(card.Inside(room)) << panel << " " << card << " leaves the screen above the banner " << room;
    if (Element* score = s.screen == 1 ? s.GetEngine().FindByName("Score") : nullptr) {
        EXPECT_FALSE(card.Overlaps(BoxOf(*score))) << panel << " hides the score";
    }
    s.ExpectButtonsFit(*root, std::string(panel));
    s.ExpectTextsFit(*root, std::string(panel));
}

void ExpectEndPanelsAndShopFit(Screen& s, const std::function<std::string(const std::string&)>& shotOf) {
    UIGame& ui = s.h.Screen();
    struct Case {
        void (UIGame::*open)();
        Element* UIGame::*panel;
    };
    // Pairs the method that opens a panel with the UIGame field that holds it. All run on one
    // UIGame, so each panel has to be closed and settled before the next one opens, or the two
    // would be on screen together.
    const Case cases[] = {
        {&UIGame::OnClickButtonShop, &UIGame::Shop},
        {&UIGame::ActionGameWin, &UIGame::panelRewardCoin},
        {&UIGame::GameLose, &UIGame::panelRewardScore},
        {&UIGame::OnOpenGameLosepanel, &UIGame::Lose},
    };
    for (const Case& c : cases) {
        Element* panel = ui.*c.panel;
        ASSERT_NE(panel, nullptr);
        SCOPED_TRACE(panel->name);
        (ui.*c.open)();
        s.Settle();
        ExpectPanelFits(s, panel->name);
        s.Shoot(shotOf(panel->name));
        ui.AnimationClosePanel(panel);
        s.Settle();
        ASSERT_FALSE(panel->ActiveSelf());
    }
}

}  // namespace wp::layout
