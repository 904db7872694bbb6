/*
 * Builds a tree of elements that exercises images, text, tweens, fills, particles and a button,
 * then keeps it moving. BuildDemoScreen creates the elements, hands pointers to the moving ones to
 * a DemoScreen component on the root, and hooks the button to it. From then on Start sets off the
 * heart's endless pulse, Update derives both fills from the engine's clock, and a click changes
 * the counter label and plays the burst. The sprites are objects of static lifetime, because the
 * images are given their addresses.
 */
#include "app/DemoScreen.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace wp {

namespace {

// Replaces each occurrence of from. The text from must not be empty: find matches an empty string
// at every position, so the loop would never end.
std::string Replace(std::string s, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that contains from is not
    // replaced again.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The last value of each sprite is its viewBox width over height: 1080 / 1920 = 0.5625 here, 500 /
// 160 = 3.125 for the button, and 1 for the square ones.
const Sprite kBackground{"demo-background",
                         R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1080 1920">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1920" gradientUnits="userSpaceOnUse">
<stop offset="0" stop-color="#ffd6e8"/><stop offset="1" stop-color="#a9d8ff"/></linearGradient></defs>
<rect width="1080" height="1920" fill="url(#g)"/>
<circle cx="160" cy="300" r="120" fill="#ffffff" opacity="0.35"/>
<circle cx="920" cy="620" r="180" fill="#ffffff" opacity="0.25"/>
<circle cx="240" cy="1560" r="220" fill="#ffffff" opacity="0.2"/>
<circle cx="900" cy="1750" r="90" fill="#ffffff" opacity="0.35"/>
</svg>)svg",
                         1080.f / 1920.f};

// One cat face; BODY and DARK are replaced per colour.
constexpr std::string_view kCatTemplate = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200">
<polygon points="30,95 42,18 95,58" fill="DARK"/><polygon points="170,95 158,18 105,58" fill="DARK"/>
<polygon points="44,80 50,38 82,62" fill="#ffb3c7"/><polygon points="156,80 150,38 118,62" fill="#ffb3c7"/>
<ellipse cx="100" cy="115" rx="82" ry="72" fill="BODY" stroke="DARK" stroke-width="6"/>
<ellipse cx="70" cy="105" rx="15" ry="19" fill="#ffffff"/><ellipse cx="130" cy="105" rx="15" ry="19" fill="#ffffff"/>
<circle cx="73" cy="109" r="9" fill="#2b2330"/><circle cx="127" cy="109" r="9" fill="#2b2330"/>
<circle cx="76" cy="104" r="3" fill="#ffffff"/><circle cx="130" cy="104" r="3" fill="#ffffff"/>
<path d="M92,128 L108,128 L100,138 Z" fill="#ff7a9c"/>
<path d="M100,138 Q92,152 80,146 M100,138 Q108,152 120,146" fill="none" stroke="#2b2330" stroke-width="4"
 stroke-linecap="round"/>
<g stroke="#2b2330" stroke-width="3" stroke-linecap="round" opacity="0.7">
<line x1="20" y1="122" x2="62" y2="130"/><line x1="22" y1="142" x2="62" y2="138"/>
<line x1="180" y1="122" x2="138" y2="130"/><line x1="178" y1="142" x2="138" y2="138"/></g>
</svg>)svg";

// The two colours of one cat: body fills the face, dark fills the ears and draws the face's
// outline.
struct CatColour {
    const char* name;
    const char* body;
    const char* dark;
};
constexpr CatColour kCatColours[] = {
    {"yellow", "#ffd34d", "#d9a21b"}, {"blue", "#6cc4ff", "#2f8fd6"},  {"green", "#8fe07a", "#4fae3c"},
    {"purple", "#c79bff", "#8a5cd6"}, {"white", "#fbf7f2", "#c9bfb4"},
};

// Builds the five cats from the template on the first call and returns the same array afterwards.
// Callers may keep pointers to its elements, which a returned copy would not allow.
const std::array<Sprite, 5>& CatSprites() {
    static const std::array<Sprite, 5> cats = [] {
        std::array<Sprite, 5> s;
        // The array's size bounds the loop, not the colour table's, so kCatColours needs at least
        // as many rows as the array has places; a shorter table would be read past its end.
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = {std::string("demo-cat-") + kCatColours[i].name,
                    Replace(Replace(std::string(kCatTemplate), "BODY", kCatColours[i].body), "DARK",
                            kCatColours[i].dark),
                    1.f};
        return s;
    }();
    return cats;
}

const Sprite kStar{"demo-star", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<polygon points="50,4 62,36 96,37 69,58 79,92 50,72 21,92 31,58 4,37 38,36" fill="#ffd34d" stroke="#e08a00"
 stroke-width="4" stroke-linejoin="round"/></svg>)svg",
                   1.f};

const Sprite kHeart{"demo-heart", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<path d="M50,88 C20,66 4,48 4,30 C4,14 16,6 28,6 C38,6 46,12 50,22 C54,12 62,6 72,6 C84,6 96,14 96,30
 C96,48 80,66 50,88 Z" fill="#ff5c8a" stroke="#c2185b" stroke-width="4"/>
<ellipse cx="30" cy="28" rx="10" ry="6" fill="#ffffff" opacity="0.6"/></svg>)svg",
                    1.f};

// Two stacked rectangles make the raised look: the dark one ends at y = 156 and the face at y =
// 144, so 12 units of dark edge show below the face.
const Sprite kButton{"demo-button", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 500 160">
<defs><linearGradient id="b" x1="0%" y1="0%" x2="0%" y2="100%">
<stop offset="0%" stop-color="#7ee08a"/><stop offset="100%" stop-color="#2fa84f"/></linearGradient></defs>
<rect x="4" y="10" width="492" height="146" rx="60" fill="#1f7a38"/>
<rect x="4" y="4" width="492" height="140" rx="60" fill="url(#b)"/>
<rect x="40" y="18" width="420" height="30" rx="15" fill="#ffffff" opacity="0.35"/></svg>)svg",
                     500.f / 160.f};

const Sprite kRing{"demo-ring", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
<circle cx="50" cy="50" r="42" fill="none" stroke="#ff8a3d" stroke-width="14"/></svg>)svg",
                   1.f};

const Sprite kSparkle{"demo-sparkle", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40">
<path d="M20,0 L25,15 L40,20 L25,25 L20,40 L15,25 L0,20 L15,15 Z" fill="#ffffff"/></svg>)svg",
                      1.f};

// Creates a named child and gives it its size and position. The returned reference is to the
// element in the tree, so callers can go on adding parts to it.
Element& Place(Element& parent, const char* name, Vec2 at, Vec2 size) {
    Element& e = parent.CreateChild(name);
    e.SetSize(size);
    e.SetAnchoredPosition(at);
    return e;
}

// Returns the element rather than the text, so a caller that wants an outline reaches the text
// through text().
Element& Label(Element& parent, const char* name, std::string_view text, float fontSize, Vec2 at, Vec2 size,
               Color color) {
    Element& e = Place(parent, name, at, size);
    Text& t = e.AddText(text, fontSize);
    t.color = color;
    return e;
}

}  // namespace

void BuildDemoScreen(Engine& engine, Element& root) {
    Vec2 canvas = engine.CanvasSize();
    // Pictures that are not meant to take taps opt out of raycasts here and below; the button's
    // own image keeps the default.
    Place(root, "Background", {0, 0}, canvas).AddImage(&kBackground).raycastTarget = false;

    Element& title = Label(root, "Title", "Whisker Pop", 130, {0, 700}, {1000, 180}, Color::Rgb(0xffffff));
    title.text()->outline = 8;
    title.text()->outlineColor = Color::Rgb(0x8a3d7a);
    Label(root, "Subtitle", "Tap the button \u2605 \u2665 \u266a", 56, {0, 560}, {1000, 90},
          Color::Rgb(0x5a3d6e));

    const auto& cats = CatSprites();
    for (int i = 0; i < 5; ++i) {
        // The centres run from -400 to 400 in steps of 200. At 180 wide, neighbours have a gap of
        // 20 between them.
        Element& cat = Place(root, "Cat", {-400.f + 200.f * i, 330}, {180, 180});
        cat.AddImage(&cats[i]).raycastTarget = false;
    }

    Element& star = Place(root, "Star", {-300, 40}, {220, 220});
    star.AddImage(&kStar).raycastTarget = false;
    // Linear easing keeps the speed even where one turn joins the next; an eased turn would slow
    // down there on every loop.
    engine.tweens().Rotate(star, -360, 4).SetEase(Ease::Linear).SetLoops(-1);

    Element& heart = Place(root, "Heart", {300, 40}, {220, 220});
    heart.AddImage(&kHeart).raycastTarget = false;

    Element& track = Place(root, "BarTrack", {0, -220}, {800, 60});
    track.AddImage().color = Color::Rgb(0x5a3d6e, 0.35f);
    // The bar has the same box as the track, so the part not yet filled leaves the track in view.
    // Move or resize the two together.
    Element& bar = Place(root, "Bar", {0, -220}, {800, 60});
    Image& barImage = bar.AddImage();
    barImage.color = Color::Rgb(0xff8a3d);
    barImage.fillMethod = FillMethod::Horizontal;

    Element& ring = Place(root, "Ring", {0, 40}, {200, 200});
    Image& ringImage = ring.AddImage(&kRing);
    ringImage.fillMethod = FillMethod::Radial360;

    Element& button = Place(root, "DemoButton", {0, -480}, {560, 180});
    button.AddImage(&kButton);
    // The caption is a child of the button: its position is relative to the button, and it shrinks
    // along with it while pressed.
    Element& caption = Label(button, "Caption", "Tap me!", 72, {0, 6}, {500, 140}, Color::Rgb(0xffffff));
    caption.text()->outline = 5;
    caption.text()->outlineColor = Color::Rgb(0x1f7a38);
    // The starting text has the form OnClickDemoButton writes later; change both together.
    Element& clicks = Label(root, "Clicks", "Clicks: 0", 60, {0, -680}, {900, 90}, Color::Rgb(0x5a3d6e));

    // Uses the button's position, so the sparks come from where the tap lands. It is a child of
    // the root, so the button's press scaling does not reach it.
    Element& burstAt = Place(root, "Burst", {0, -480}, {10, 10});
    auto& burst = burstAt.AddComponent<ParticleEffect>();
    burst.sprite = &kSparkle;
    burst.material = Color::Rgb(0xffe066);
    burst.size = 44;

    Label(root, "Footer", "A very long line of text that has to shrink to fit its box on the screen", 48,
          {0, -840}, {900, 80}, Color::Rgb(0x5a3d6e));

    // Start, Update and the click handler use these pointers without a null check, so they must be
    // set before any of those runs.
    auto& demo = root.AddComponent<DemoScreen>();
    demo.clickLabel = &clicks;
    demo.bar = &bar;
    demo.ring = &ring;
    demo.heart = &heart;
    demo.burst = &burst;
    auto& btn = button.AddComponent<Button>();
    // Capturing the reference binds to the component, not to the local name, so it stays good
    // after this function returns, for as long as the component lives.
    btn.AddListener("OnClickDemoButton", [&demo] { demo.OnClickDemoButton(); });
    // Scales to 95 percent while pressed, which makes the 560 by 180 button 532 by 171, and back
    // to full size on release.
    btn.onPressChanged = [](Button& b, bool pressed) {
        b.element().localScale = pressed ? Vec3{0.95f, 0.95f, 1} : Vec3{1, 1, 1};
    };
}

void DemoScreen::Start() {
    Pulse(true);
}

// The fills are computed from the clock instead of being added up per frame, so their speed does
// not depend on the frame rate.
void DemoScreen::Update() {
    float t = static_cast<float>(engine().time());
    // Dividing by the period and keeping the fraction gives a sawtooth from 0 to just under 1. At
    // t = 7.5 the bar is at 2.5, so 0.5, and the ring, with its period of 2, is at 3.75, so 0.75.
    bar->image()->fillAmount = std::fmod(t / 3.f, 1.f);
    ring->image()->fillAmount = std::fmod(t / 2.f, 1.f);
}

// Starts one half of the beat. When its tween completes, the callback starts the other half with
// up reversed, so the scale goes to 1.2, to 1, to 1.2 and so on. Start has to make the first call.
// The callback holds this, so the component must still exist when a tween completes.
void DemoScreen::Pulse(bool up) {
    engine().tweens().Scale(*heart, up ? 1.2f : 1.f, 0.6f).SetEase(Ease::InOutSine).OnComplete([this, up] {
        Pulse(!up);
    });
}

void DemoScreen::OnClickDemoButton() {
    // Counted first, so the label and the log show the same new number: the first click reads 1.
    ++clicks;
    clickLabel->text()->text = "Clicks: " + std::to_string(clicks);
    Log::Info("Demo button clicked (" + std::to_string(clicks) + ")");
    burst->Play();
}

}  // namespace wp
