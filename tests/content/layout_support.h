#pragma once

// What the layout tests measure: boxes of what each part of a screen draws,
// the touch size of its buttons, and a picture of each state for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/HomeScreen.h"
#include "engine/Engine.h"
#include "home/ExternalLink.h"
#include "home/GooglePlayLeaderboad.h"
#include "home/LocalDate.h"
#include "platform/sdl/Offscreen.h"
#include "platform/services/AdOverlay.h"
#include "support/GameHarness.h"
#include "tests/home/HomeWorld.h"

namespace wp::layout {

struct Phone {
    int w, h;
    int dpi;         // the typical density of such a phone
    float bannerDp;  // 50 on phones, 90 on tablets
};
std::string Name(const Phone& p);
std::ostream& operator<<(std::ostream& os, const Phone& p);
// The nineteen screens of the layout records, then three that fall back on one of them.
extern const std::vector<Phone> kPhones;

// An axis-aligned box in the root frame (y up); an empty one has l > r.
struct Box {
    float l = 1, b = 1, r = 0, t = 0;
    bool Empty() const { return l > r || b > t; }
    float Width() const { return r - l; }
    float Height() const { return t - b; }
    Box Union(const Box& o) const;
    bool Overlaps(const Box& o) const;  // more than touching
    bool Inside(const Box& o) const;
};
std::ostream& operator<<(std::ostream& os, const Box& b);

Box BoxOf(const Element& e);
// Everything drawn (an image or a text) at or under e; hidden parts only when asked.
Box Drawn(const Element& e, bool withHidden = false);
// The box of each drawn element at or under e, one by one.
std::vector<Box> DrawnParts(const Element& e);
Box Canvas(const Engine& engine);

using Prefs = std::vector<std::pair<std::string_view, int>>;

// A screen at the phone's size with the keys set before it loads. The game
// screen has its board dealt and the stand-in banner showing at the bottom, as
// during play; the home screen hides the banner, so it has none.
class Screen {
  public:
    explicit Screen(const Phone& phone, int screen = 1, const Prefs& prefs = {},
                    std::string_view language = "en");
    Engine& GetEngine() { return h.GetEngine(); }
    Element* Find(std::string_view name);
    Box Banner();  // empty where none shows
    // The open card of a panel (the panel's first child).
    Box Card(std::string_view panel);
    // Lets the open and close animations of panels run their course.
    void Settle() { h.RunFor(1.0f); }
    // Every button showing under root is at least a thumb wide and tall at the phone's density.
    void ExpectButtonsFit(Element& root, const std::string& where);
    // Every text showing under root fits its box: its natural width needs no more
    // than a little shrinking, and its lines stand within the box's height.
    void ExpectTextsFit(Element& root, const std::string& where);
    // With WP_LAYOUT_SHOTS set, writes the picture to layout-shots/<phone>-<state>.png in the build folder.
    void Shoot(const std::string& state);

    Phone phone;
    int screen;
    GameHarness h;
    std::unique_ptr<AdOverlay> ads;

  private:
    Offscreen& Canvas();
    std::unique_ptr<Offscreen> canvas_;
};

}  // namespace wp::layout

namespace wp::layout {

// What the home screen asks of the world, in place before it loads.
struct HomeWorldFakes {
    test::FakeDate date;
    test::FakeLink link;
    test::FakeDevice device;
    test::QuietGameServices games;
    HomeWorldFakes() {
        LocalDate::Install(&date);
        ExternalLink::Install(&link);
        SetHomeServices({&games, "lb_score", "lb_time", &device});
    }
    ~HomeWorldFakes() {
        GooglePlayLeaderboad::leadersScore.clear();
        SetHomeServices({});
        ExternalLink::Install(nullptr);
        LocalDate::Install(nullptr);
    }
};

// An open panel's card lies on screen above the banner strip, leaves the score
// in sight, and its buttons are thumb-sized.
void ExpectPanelFits(Screen& s, std::string_view panel);
// The shop and the end panels, each opened the way the game opens it (so its
// texts are the ones a player reads), fit while open and are gone once closed;
// shotOf names each one's picture from the panel's name.
void ExpectEndPanelsAndShopFit(Screen& s, const std::function<std::string(const std::string&)>& shotOf);

}  // namespace wp::layout
