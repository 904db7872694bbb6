#include "platform/services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/ScreenDensity.h"

namespace wp {

namespace {

// Plain rounded rectangles, tinted by the image colour; each viewBox has the
// aspect of the element it fills.
const Sprite kCardSprite{"ad_card",
                         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 900 1500'>"
                         "<rect x='0' y='0' width='900' height='1500' rx='60' ry='60' fill='#ffffff'/></svg>",
                         900.f / 1500.f};
const Sprite kButtonSprite{"ad_button",
                           "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
                           "<rect x='0' y='0' width='100' height='100' rx='50' ry='50' fill='#ffffff'/></svg>",
                           1.f};
// Square-cornered, as a real banner is, so it stretches to any screen's strip.
const Sprite kStripSprite{"ad_strip",
                          "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1080 131'>"
                          "<rect x='0' y='0' width='1080' height='131' fill='#ffffff'/></svg>",
                          1080.f / 131.f};

constexpr Vec2 kCardSize{900, 1500};

Color NetworkColor(const std::string& network) {
    if (network == "admob") return Color::Rgb(0x2f6fd6);
    if (network == "facebook") return Color::Rgb(0x3b4f9a);
    return Color::Rgb(0x2b2b2b);
}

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
    card.AddImage(&kCardSprite).color = NetworkColor(ad.network);
    Label(card, "AdNetwork", ad.network, 96, {0, 520});
    Label(card, "AdKind", ad.rewarded ? "Rewarded video" : "Interstitial ad", 56, {0, 380});
    Text* countdown = nullptr;
    if (ad.rewarded) {
        countdown = &Label(card, "AdCountdown", std::to_string(int(kRewardSeconds)), 160, {0, 0});
    } else {
        Label(card, "AdBody", "Test ad", 72, {0, 0});
    }

    Element& close = card.CreateChild("AdClose");
    close.SetSize({140, 140});
    close.SetAnchoredPosition({kCardSize.x / 2 - 110, kCardSize.y / 2 - 110});
    close.AddImage(&kButtonSprite).color = Color::White();
    Element& cross = close.CreateChild("AdCloseLabel");
    cross.SetSize({140, 140});
    cross.AddText("X", 72).color = Color::Rgb(0x202020);
    int id = nextId_++;
    close.AddComponent<Button>().AddListener("CloseAd", [this, id] { Close(id); });
    bool closable = !ad.rewarded || ad.closeAtOnce;
    close.SetActive(closable);
    layer_.GetEngine().Awaken();

    cards_.push_back({id, std::move(ad), &root, &close, countdown, kRewardSeconds, false});
}

void AdOverlay::Tick(float dt) {
    // Callbacks may open or close cards: walk by id, not by reference.
    std::vector<int> ids;
    for (auto& c : cards_)
        if (c.ad.rewarded && !c.countdownDone) ids.push_back(c.id);
    for (int id : ids) {
        auto it = std::find_if(cards_.begin(), cards_.end(), [id](const Card& c) { return c.id == id; });
        if (it == cards_.end()) continue;
        it->remaining -= dt;
        if (it->remaining > 0) {
            it->countdown->text = std::to_string(int(std::ceil(it->remaining)));
            continue;
        }
        it->countdownDone = true;
        it->countdown->text = "Reward earned";
        it->countdown->fontSize = 80;
        it->close->SetActive(true);
        auto done = it->ad.onCountdownEnd;
        if (done) done();
    }
}

void AdOverlay::Close(int id) {
    auto it = std::find_if(cards_.begin(), cards_.end(), [id](const Card& c) { return c.id == id; });
    if (it == cards_.end()) return;
    Card card = std::move(*it);
    cards_.erase(it);
    card.root->SetActive(false);
    layer_.GetEngine().Destroy(*card.root);
    bool watched = !card.ad.rewarded || card.countdownDone;
    if (card.ad.onClosed) card.ad.onClosed(watched);
}

void AdOverlay::ShowBanner(const std::string& network) {
    BringToTop();
    if (!banner_) {
        Engine& engine = layer_.GetEngine();
        Vec2 canvas = engine.CanvasSize();
        // As tall as a real banner on this phone: a fixed number of dp, not of canvas units.
        const float height = BannerHeightPx(engine.ScreenWidth(), engine.ScreenHeight()) / engine.CanvasScale();
        banner_ = &layer_.CreateChild("AdBanner");
        banner_->SetSize({canvas.x, height});
        banner_->SetAnchoredPosition({0, -canvas.y / 2 + height / 2});
        banner_->AddImage(&kStripSprite).color = NetworkColor(network);
        Element& label = banner_->CreateChild("AdBannerLabel");
        label.SetSize({canvas.x, height});
        label.AddText(network + " test banner", height * 0.4f);
    }
    banner_->SetActive(true);
}

void AdOverlay::HideBanner() {
    if (banner_) banner_->SetActive(false);
}

bool AdOverlay::BannerVisible() const { return banner_ && banner_->activeSelf(); }

}  // namespace wp
