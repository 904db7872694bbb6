/*
 * Builds full-screen ad cards and a bottom banner out of child elements of one layer, which comes
 * to the front whenever either is shown. Open creates a card and records it in cards_ under a
 * fresh id, Tick runs the countdown of rewarded cards, and Close removes the record and reports
 * whether the ad was watched. Button listeners and Tick look cards up by id, because callbacks may
 * change cards_ and move its entries. The banner is separate: it is built once, then only shown or
 * hidden.
 */
#include "platform/services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/ScreenDensity.h"

namespace wp {

namespace {

// A white disc, tinted by the image colour: the close button, and the card's
// rounded corners.
const Sprite kDiscSprite{"ad_disc",
                         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
                         "<circle cx='50' cy='50' r='50' fill='#ffffff'/></svg>",
                         1.f};

constexpr Vec2 kCardSize{900, 1500};
constexpr float kCardCorner = 60;

// The card's face, a rounded rectangle of one opaque colour, is two crossed
// plain rectangles and a disc at each corner: drawn as one picture it held
// 1.35 M pixels of a single colour. Opaque, the overlaps do not show.
void RoundedFace(Element& card, Color color) {
    auto piece = [&](Vec2 size, Vec2 at, const Sprite* sprite) {
        Element& e = card.CreateChild("AdCardPiece");
        e.SetSize(size);
        e.SetAnchoredPosition(at);
        e.AddImage(sprite).color = color;
    };
    // Offsets of the corner discs from the card's centre: 900 / 2 - 60 = 390 and 1500 / 2 - 60 =
    // 690. Each disc is 120 across, so it reaches exactly to 450 and 750, the card's edges.
    const float r = kCardCorner, dx = kCardSize.x / 2 - r, dy = kCardSize.y / 2 - r;
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) piece({2 * r, 2 * r}, {sx * dx, sy * dy}, &kDiscSprite);
    // The two rectangles measure 900 x 1380 and 780 x 1500; together they leave bare only the four
    // 60-unit corner squares, which the discs round off.
    piece({kCardSize.x, kCardSize.y - 2 * r}, {0, 0}, nullptr);
    piece({kCardSize.x - 2 * r, kCardSize.y}, {0, 0}, nullptr);
}

// Names are matched exactly, in lower case; any other network gets the dark grey.
Color NetworkColor(const std::string& network) {
    if (network == "admob") return Color::Rgb(0x2f6fd6);
    if (network == "facebook") return Color::Rgb(0x3b4f9a);
    return Color::Rgb(0x2b2b2b);
}

// The box is 820 wide, 40 clear of the card on each side, and 1.6 times the font size high. The
// returned Text lets Open keep the countdown label for Tick to rewrite.
Text& Label(Element& parent, const char* name, const std::string& s, float size, Vec2 at) {
    Element& e = parent.CreateChild(name);
    e.SetSize({kCardSize.x - 80, size * 1.6f});
    e.SetAnchoredPosition(at);
    return e.AddText(s, size);
}

}  // namespace

AdOverlay::AdOverlay(Element& layer) : layer_(layer) {}

AdOverlay::~AdOverlay() = default;

void AdOverlay::BringToTop() { layer_.SetAsLastSibling(); }

void AdOverlay::Open(CardSpec ad) {
    BringToTop();
    Vec2 canvas = layer_.GetEngine().CanvasSize();
    Element& root = layer_.CreateChild("AdCard");
    root.SetSize(canvas);
    // The dimmed backdrop takes every tap meant for the game below.
    root.AddImage(nullptr).color = Color::Rgb(0x000000, 0.85f);

    Element& card = root.CreateChild("AdCardFace");
    card.SetSize(kCardSize);
    RoundedFace(card, NetworkColor(ad.network));
    Label(card, "AdNetwork", ad.network, 96, {0, 520});
    Label(card, "AdKind", ad.rewarded ? "Rewarded video" : "Interstitial ad", 56, {0, 380});
    // Stays null on an interstitial; Tick touches it only on rewarded cards.
    Text* countdown = nullptr;
    if (ad.rewarded) {
        countdown = &Label(card, "AdCountdown", std::to_string(int(kRewardSeconds)), 160, {0, 0});
    } else {
        Label(card, "AdBody", "Test ad", 72, {0, 0});
    }

    Element& close = card.CreateChild("AdClose");
    close.SetSize({140, 140});
    // Centred at (340, 640), the 140-unit button ends 40 units short of the card's top and right
    // edges.
    close.SetAnchoredPosition({kCardSize.x / 2 - 110, kCardSize.y / 2 - 110});
    close.AddImage(&kDiscSprite).color = Color::White();
    Element& cross = close.CreateChild("AdCloseLabel");
    cross.SetSize({140, 140});
    cross.AddText("X", 72).color = Color::Rgb(0x202020);
    int id = nextId_++;
    // The listener captures the id, not the Card, since a push or erase on cards_ can move or
    // remove that entry.
    close.AddComponent<Button>().AddListener("CloseAd", [this, id] { Close(id); });
    bool closable = !ad.rewarded || ad.closeAtOnce;
    // A rewarded card without closeAtOnce hides its button here, and Tick shows it when the
    // countdown ends.
    close.SetActive(closable);
    layer_.GetEngine().Awaken();

    // The spec is moved only now because the lines above still read its fields.
    cards_.push_back({id, std::move(ad), &root, &close, countdown, kRewardSeconds, false});
}

void AdOverlay::Tick(float dt) {
    // Callbacks may open or close cards: walk by id, not by reference.
    std::vector<int> ids;
    for (auto& c : cards_)
        if (c.ad.rewarded && !c.countdownDone) ids.push_back(c.id);
    for (int id : ids) {
        auto it = std::find_if(cards_.begin(), cards_.end(), [id](const Card& c) { return c.id == id; });
        // The callback of an earlier id in this same pass may have closed this card.
        if (it == cards_.end()) continue;
        it->remaining -= dt;
        if (it->remaining > 0) {
            // Rounding up shows 4.2 seconds as 5 and 0.3 as 1, so the label does not reach 0
            // before the reward text replaces it.
            it->countdown->text = std::to_string(int(std::ceil(it->remaining)));
            continue;
        }
        // Set before the callback runs, so the reward is given once and a Close from inside the
        // callback already counts as watched.
        it->countdownDone = true;
        it->countdown->text = "Reward earned";
        it->countdown->fontSize = 80;
        it->close->SetActive(true);
        // Copied out because the callback may close this card, which would destroy the stored
        // function while it runs.
        auto done = it->ad.onCountdownEnd;
        if (done) done();
    }
}

void AdOverlay::Close(int id) {
    auto it = std::find_if(cards_.begin(), cards_.end(), [id](const Card& c) { return c.id == id; });
    // A second tap on a card already closed finds no entry and does nothing.
    if (it == cards_.end()) return;
    // The record leaves cards_ before onClosed runs, so the callback sees OpenCards without this
    // card and can open another.
    Card card = std::move(*it);
    cards_.erase(it);
    card.root->SetActive(false);
    layer_.GetEngine().Destroy(*card.root);
    // An interstitial always counts as watched; a rewarded card closed before its countdown ended
    // reports false.
    bool watched = !card.ad.rewarded || card.countdownDone;
    if (card.ad.onClosed) card.ad.onClosed(watched);
}

void AdOverlay::ShowBanner(const std::string& network) {
    BringToTop();
    // Colour and text come from the first call's network; later calls only raise the layer and
    // show the same strip.
    if (!banner_) {
        Engine& engine = layer_.GetEngine();
        Vec2 canvas = engine.CanvasSize();
        // As tall as a real banner on this phone: a fixed number of dp, not of canvas units.
        const float height = BannerHeightPx(engine.ScreenWidth(), engine.ScreenHeight()) / engine.CanvasScale();
        banner_ = &layer_.CreateChild("AdBanner");
        banner_->SetSize({canvas.x, height});
        // Positions are measured from the centre: with a canvas 1920 high and a strip of 100, y is
        // -960 + 50 = -910, which puts its lower edge on the canvas's lower edge.
        banner_->SetAnchoredPosition({0, -canvas.y / 2 + height / 2});
        banner_->AddImage(nullptr).color = NetworkColor(network);
        Element& label = banner_->CreateChild("AdBannerLabel");
        label.SetSize({canvas.x, height});
        label.AddText(network + " test banner", height * 0.4f);
    }
    banner_->SetActive(true);
}

void AdOverlay::HideBanner() {
    if (banner_) banner_->SetActive(false);
}

bool AdOverlay::BannerVisible() const {
    return banner_ && banner_->ActiveSelf();
}

}  // namespace wp
