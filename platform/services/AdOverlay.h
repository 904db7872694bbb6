#pragma once

#include <functional>
#include <string>
#include <vector>

namespace wp {

class Element;
struct Text;

// What the simulated ad networks draw: full-screen cards (interstitials and
// rewarded videos) and a banner strip at the bottom, all in one layer that
// the overlay keeps above everything else in the persistent root.
class AdOverlay {
public:
    static constexpr float kRewardSeconds = 5;

    struct CardSpec {
        std::string network;  // shown as the card's title
        bool rewarded = false;
        bool closeAtOnce = false;               // a rewarded card that may be skipped
        std::function<void()> onCountdownEnd;   // rewarded cards only
        std::function<void(bool watchedToEnd)> onClosed;
    };

    explicit AdOverlay(Element& layer);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void Open(CardSpec ad);
    void Tick(float dt);
    int OpenCards() const { return static_cast<int>(cards_.size()); }

    void ShowBanner(const std::string& network);
    void HideBanner();
    bool BannerVisible() const;

private:
    struct Card {
        int id;
        CardSpec ad;
        Element* root;
        Element* close;
        Text* countdown;
        float remaining;
        bool countdownDone;
    };
    void Close(int id);
    void BringToTop();
    Element& layer_;
    Element* banner_ = nullptr;
    std::vector<Card> cards_;
    int nextId_ = 1;
};

}  // namespace wp
