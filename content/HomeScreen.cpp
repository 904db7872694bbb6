#include "content/HomeScreen.h"

#include <cmath>
#include <deque>
#include <numbers>
#include <string>

#include "audio/Audiomanager.h"
#include "board/FixScreen.h"
#include "content/GameArt.h"
#include "content/HomeLayouts.h"
#include "content/Layouts.h"
#include "content/StatsPanel.h"
#include "content/UiKit.h"
#include "content/art/Art.h"
#include "content/art/SpriteLibrary.h"
#include "content/sounds/SoundScene.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "home/Daily.h"
#include "home/GooglePlayLeaderboad.h"
#include "home/RankItem.h"
#include "home/UIHome.h"
#include "home/WheelSpin.h"
#include "persistence/Data.h"
#include "persistence/DataPrefabs.h"
#include "persistence/SaveLoadControll.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

using ui::kBottom;
using ui::kCentre;
using ui::kTop;

// Artworks redrawn for the shapes this screen shows them at.
const Sprite& Variant(const std::string& name, std::string svg, float aspect) {
    static std::deque<Sprite> variants;
    for (const Sprite& s : variants)
        if (s.name == name) return s;
    return variants.emplace_back(Sprite{name, std::move(svg), aspect});
}

// Side-by-side choices and tabs: pills drawn at their own proportions, tall
// enough for a thumb.
constexpr Vec2 kTabSize = {440, 160};
const Sprite& TabPill(ButtonColour colour) {
    const float aspect = kTabSize.x / kTabSize.y;
    return Variant("home_tab_" + std::string(ButtonColourName(colour)),
                   art::ButtonPill(colour, aspect, false), aspect);
}

constexpr Color kWhite = Color::White();
constexpr Color kCaption = Color::Rgb(0xfff7ea);
constexpr Color kCaptionOutline = Color::Rgb(0x9a4a1c);
constexpr Color kDisabled = Color::Rgb(0x9a93a8);

// Rows of the leaderboard lists.
constexpr int kRows = 5;
constexpr float kRowW = 820, kRowH = 150, kRowStep = 162;

const Sprite& RowPlate() {
    return Variant("home_row_plate", art::Plate(kRowW / kRowH), kRowW / kRowH);
}

HomeServices& Installed() {
    static HomeServices services;
    return services;
}

// ---- scene behaviours: the looks behind the controllers' parameters --------

// Pops its element in whenever it is shown.
class PopIn : public Behaviour {
  public:
    void OnEnable() override {
        element().localScale = {0.7f, 0.7f, 1};
        engine().tweens().Scale(element(), 1.0f, 0.3f).SetEase(Ease::OutBack);
    }
};

// Greys a button out while it is not interactable.
class InteractableTint : public Behaviour {
  public:
    Button* button = nullptr;
    void Update() override {
        if (button && element().image()) element().image()->color = button->interactable ? kWhite : kDisabled;
    }
};

// The mode selector's three states as the pair ("IDLE", "OPEN"): the choices
// pop up over the mode button while open and fold away otherwise. Read once a
// frame, so the passing state between two SetBool calls never shows.
class ModeSelectorLook : public Behaviour {
  public:
    Animator* animator = nullptr;
    Element* button = nullptr;
    Element* choices = nullptr;
    Element* label = nullptr;
    Element* score = nullptr;  // the two choices: the current one stands out
    Element* time = nullptr;

    void Update() override {
        if (!animator) return;
        const bool open = animator->GetBool("OPEN");
        RefreshLabel();
        MarkCurrent();
        if (shown_ && open == open_) return;
        shown_ = true;
        open_ = open;
        TweenManager& tw = engine().tweens();
        tw.Kill(*button);
        tw.Kill(*choices);
        if (open) {
            choices->SetActive(true);
            tw.Scale(*choices, 1.0f, 0.28f).SetEase(Ease::OutBack);
            tw.Scale(*button, 0.0f, 0.15f).SetEase(Ease::OutQuad);
        } else {
            Element* c = choices;
            tw.Scale(*choices, 0.0f, 0.18f).SetEase(Ease::OutQuad).OnComplete([c] { c->SetActive(false); });
            tw.Scale(*button, 1.0f, 0.28f).SetEase(Ease::OutBack);
        }
    }

    static constexpr Color kOtherChoice = {0.7f, 0.7f, 0.7f, 1};

  private:
    void MarkCurrent() {
        const bool timeMode = PreferenceStore::GetInt(StringData::MODE) != 0;
        if (score && score->image()) score->image()->color = timeMode ? kOtherChoice : Color::White();
        if (time && time->image()) time->image()->color = timeMode ? Color::White() : kOtherChoice;
    }
    void RefreshLabel() {
        const bool time = PreferenceStore::GetInt(StringData::MODE) != 0;
        if (label && label->text()) label->text()->text = time ? "TIME MODE" : "CLASSIC MODE";
    }
    bool shown_ = false, open_ = false;
};

// The wheel panel opening ("OPEN" true) and closing, well inside the 0.75 s the
// home screen waits before hiding it.
class WheelPanelLook : public Behaviour {
  public:
    Animator* animator = nullptr;
    Element* panel = nullptr;  // its image is the dimmer
    Element* card = nullptr;

    void Update() override {
        if (!animator) return;
        const bool open = animator->GetBool("OPEN");
        if (open == open_) return;
        open_ = open;
        TweenManager& tw = engine().tweens();
        tw.Kill(*card);
        tw.Kill(*panel);
        if (open) {
            card->localScale = {0.5f, 0.5f, 1};
            tw.Scale(*card, 1.0f, 0.4f).SetEase(Ease::OutBack);
            if (panel->image()) panel->image()->color.a = 0;
            tw.Fade(*panel, 0.85f, 0.3f).SetEase(Ease::OutQuad);
        } else {
            tw.Scale(*card, 0.0f, 0.35f).SetEase(Ease::InBack);
            tw.Fade(*panel, 0.0f, 0.5f).SetEase(Ease::OutQuad);
        }
    }

  private:
    bool open_ = false;
};

// The raised tab is the selected one; the other is tinted down a little.
class TabLook : public Behaviour {
  public:
    Element* tabs[2] = {nullptr, nullptr};
    void Update() override {
        for (Element* tab : tabs) {
            if (!tab || !tab->image()) continue;
            const bool selected =
                tab->anchoredPosition().y > (UIHome::kTabSelectedY + UIHome::kTabOtherY) / 2;
            tab->image()->color = selected ? kWhite : Color::Rgb(0xc9c2d6);
        }
    }
};

// Says so when the list on show has no rows.
class EmptyListHint : public Behaviour {
  public:
    Element* lists[2] = {nullptr, nullptr};
    void Update() override {
        bool any = false;
        for (Element* list : lists)
            if (list && list->activeSelf())
                for (auto& row : list->Children()) any = any || row->activeSelf();
        if (element().text()) element().text()->enabled = !any;
    }
};

// Shows its element while today's free spin is still there.
class SpinReadyBadge : public Behaviour {
  public:
    Element* badge = nullptr;
    void Update() override {
        if (badge) badge->SetActive(PreferenceStore::GetInt(StringData::WHEEL) == 0);
    }
};

// The wheel's hint follows the day's spin.
class SpinHint : public Behaviour {
  public:
    static constexpr const char* kReady = "One free spin every day!";
    static constexpr const char* kUsed = "Next free spin tomorrow!";
    void Update() override {
        if (element().text())
            element().text()->text = PreferenceStore::GetInt(StringData::WHEEL) == 0 ? kReady : kUsed;
    }
};

// A slow bob, each cat a little after the one before.
class Bob : public Behaviour {
  public:
    float phase = 0, height = 10, period = 2.4f;
    void Start() override { base_ = element().anchoredPosition(); }
    void Update() override {
        // An idle animation: it holds where it is while the player is away, and
        // goes on from there, not from where the clock has got to.
        if (!engine().IdleAnimationsRun()) return;
        clock_ += std::min(engine().deltaTime(), 0.1f);
        const float t = clock_ / period + phase;
        element().SetAnchoredPosition(
            {base_.x, base_.y + height * std::sin(2 * std::numbers::pi_v<float> * t)});
    }

  private:
    Vec2 base_;
    float clock_ = 0;
};

// ---- builders ---------------------------------------------------------------

Element& Caption(Element& parent, std::string name, std::string_view text, float size, Vec2 pos, Vec2 box,
                 Color color = kWhite, float outline = 5) {
    return ui::Label(parent, std::move(name), text, size, kCentre, pos, box, color, outline, ui::kOutline);
}

template <typename F>
Element& PillButton(Element& parent, std::string name, const Sprite& sprite, Vec2 pos, Vec2 size,
                    std::string operation, F click, std::string_view text, float fontSize, float textX = 0) {
    Element& e = ui::Picture(parent, std::move(name), sprite, kCentre, pos, size);
    ui::MakeButton(e, std::move(operation), std::move(click));
    Caption(e, "Text", text, fontSize, {textX, 4}, {size.x - 60 - 2 * std::abs(textX), size.y * 0.6f});
    return e;
}

void BuildSystem(Element& root, const HomeServices& services) {
    Element& system = root.CreateChild("System");
    system.AddComponent<DataPrefabs>();
    system.AddComponent<Data>();
    system.AddComponent<SaveLoadControll>();
    BuildAudiomanager(system, GameSounds());
    FixScreen& fix = system.AddComponent<FixScreen>();
    SetLayouts(fix, root.GetEngine().ScreenWidth(), root.GetEngine().ScreenHeight());
    SetHomeLayouts(fix);
    // Before anything shows the wheel: a new day re-opens it.
    system.AddComponent<Daily>();
    GooglePlayLeaderboad& boards = system.AddComponent<GooglePlayLeaderboad>();
    boards.services = services.gameServices;
    boards.scoreLeaderboardId = services.scoreLeaderboardId;
    boards.timeLeaderboardId = services.timeLeaderboardId;
}

struct Main {
    Element *title, *titleCats, *play, *bottom, *sound, *screenTxt;
    Animator* mode;
};

Main BuildMain(Element& root, UIHome* home) {
    Main m{};
    Element& bg = ui::Stretched(root, "Background");
    bg.AddImage(&GameSprite("background_home")).raycastTarget = false;

    m.screenTxt =
        &ui::Label(root, "ScreenSize", "", 26, kTop, {0, -34}, {240, 36}, Color::Rgb(0x8b5e3c, 0.7f));

    // Title: the plaque with its ears, the name on its middle.
    const float plateW = 900, plateH = plateW / art::kTitleAspect;
    m.title = &ui::Picture(root, "Title", GameSprite("title_plate"), kTop, {0, -330}, {plateW, plateH});
    const Sprite& word = GameSprite("word_title");
    const float wordW = 660;
    ui::Picture(*m.title, "Word", word, kCentre, {0, -22}, {wordW, wordW / word.aspect});

    // Five cats sitting under the title.
    m.titleCats = &ui::Node(root, "TitleCats", kTop, {0, -640}, {880, 170});
    const CatKind cats[] = {CatKind::Purple, CatKind::Blue, CatKind::Yellow, CatKind::Green, CatKind::White};
    for (int i = 0; i < 5; ++i) {
        const float x = (i - 2) * 170.0f, size = i == 2 ? 170.0f : 140.0f;
        Element& cat = ui::Picture(*m.titleCats, "Cat" + std::to_string(i),
                                   GameSprite(SpriteLibrary::CatName(cats[i], i % 2 == 0)), kCentre,
                                   {x, i == 2 ? 10.0f : -6.0f}, {size, size});
        cat.rotation = (i - 2) * -5.0f;
        cat.AddComponent<Bob>().phase = i * 0.18f;
    }

    // New Game, Continue and the mode selector.
    m.play = &ui::Node(root, "PlayButtons", kCentre, {0, -190}, {700, 640});
    PillButton(
        *m.play, "ButtonNewGame", GameSprite("button_play"), {0, 215}, {660, 660 / art::kBigButtonAspect},
        "OnClickNewGameButton", [home] { home->OnClickNewGameButton(); }, "NEW GAME", 62, 46);
    PillButton(
        *m.play, "ButtonContinue", GameSprite("button_continue"), {0, 0}, {660, 660 / art::kBigButtonAspect},
        "OnClickContinueButton", [home] { home->OnClickContinueButton(); }, "CONTINUE", 62, 46);

    Element& modeRow = ui::Node(*m.play, "ModeRow", kCentre, {0, -215}, {860, 170});
    const Vec2 modeSize = {580, 168};
    const float modeAspect = modeSize.x / modeSize.y;
    const Sprite& modePill =
        Variant("home_button_mode", art::ButtonPill(ButtonColour::Blue, modeAspect, false), modeAspect);
    Element& modeButton = ui::Picture(modeRow, "ButtonMode", modePill, kCentre, {0, 0}, modeSize);
    ui::MakeButton(modeButton, "OnClickButtonMode", [home] { home->OnClickButtonMode(); });
    ui::Picture(modeButton, "Icon", GameSprite("icon_time"), kCentre, {-modeSize.x / 2 + 84, 4}, {104, 104});
    Caption(modeButton, "Text", "CLASSIC MODE", 44, {60, 4}, {400, 60});
    Element& choices = ui::Node(modeRow, "ModeChoices", kCentre, {0, 0}, {860, 160});
    PillButton(
        choices, "ButtonModeScore", TabPill(ButtonColour::Green), {-225, 0}, kTabSize,
        "OnClickButtonModeScore", [home] { home->OnClickButtonModeScore(); }, "CLASSIC", 50);
    PillButton(
        choices, "ButtonModeTime", TabPill(ButtonColour::Orange), {225, 0}, kTabSize, "OnClickButtonModeTime",
        [home] { home->OnClickButtonModeTime(); }, "TIME", 50);
    choices.localScale = {0, 0, 1};
    choices.SetActive(false);
    m.mode = &modeRow.AddComponent<Animator>();
    ModeSelectorLook& look = modeRow.AddComponent<ModeSelectorLook>();
    look.animator = m.mode;
    look.button = &modeButton;
    look.choices = &choices;
    look.label = modeButton.Find("Text");
    look.score = choices.Find("ButtonModeScore");
    look.time = choices.Find("ButtonModeTime");
    // What the time mode is, in one line, under the switch.
    ui::Label(*m.play, "ModeInfo", "Time mode: 5 minutes for every board", 32, kCentre, {0, -318}, {700, 44},
              ui::kCream, 3, ui::kOutline);

    // Sound, wheel, leaderboards and the store page.
    m.bottom = &ui::Node(root, "BottomButtons", kBottom, {0, 200}, {1000, 260});
    struct Round {
        const char* name;
        const char* icon;
        const char* caption;
        const char* operation;
        void (UIHome::*click)();
    };
    const Round rounds[] = {
        {"ButtonSound", "icon_sound_on", "SOUND", "OnClickButtonSound", &UIHome::OnClickButtonSound},
        {"ButtonSpin", "icon_wheel", "SPIN", "OnClickButtonSpin", &UIHome::OnClickButtonSpin},
        {"ButtonRank", "icon_rank", "RANKS", "OnClickButtonRank", &UIHome::OnClickButtonRank},
        {"ButtonRate", "icon_rate", "RATE", "OnClickButtonRate", &UIHome::OnClickButtonRate},
    };
    float x = -360;
    for (const Round& r : rounds) {
        Element& b = ui::Picture(*m.bottom, r.name, GameSprite(r.icon), kCentre, {x, 22}, {176, 176});
        auto click = r.click;
        ui::MakeButton(b, r.operation, [home, click] { (home->*click)(); });
        ui::Label(*m.bottom, std::string(r.name) + "Caption", r.caption, 34, kCentre, {x, -94}, {220, 46},
                  kCaption, 4, kCaptionOutline);
        if (r.click == &UIHome::OnClickButtonSound) m.sound = &b;
        if (r.click == &UIHome::OnClickButtonSpin) {
            Element& badge = ui::Picture(b, "Ready", GameSprite("badge"), kCentre, {60, 60}, {64, 64});
            Caption(badge, "Text", "1", 36, {0, 2}, {40, 44}, kWhite, 3);
            m.bottom->AddComponent<SpinReadyBadge>().badge = &badge;
        }
        x += 240;
    }
    return m;
}

struct Rank {
    Element *panel, *scoreList, *timeList, *tabScore, *tabTime, *offline;
    std::vector<RankItem*> scoreRows, timeRows;
};

std::vector<RankItem*> BuildRows(Element& list) {
    std::vector<RankItem*> rows;
    for (int i = 0; i < kRows; ++i) {
        Element& row = ui::Picture(list, "Row" + std::to_string(i), RowPlate(), kCentre,
                                   {0, (kRows - 1) / 2.0f * kRowStep - i * kRowStep}, {kRowW, kRowH});
        RankItem& item = row.AddComponent<RankItem>();
        Element& badge =
            ui::Picture(row, "Badge", GameSprite("rank_star"), kCentre, {-kRowW / 2 + 80, 0}, {116, 116});
        item.txtStRank = &Caption(badge, "Rank", std::to_string(i + 1), 44, {0, 2}, {70, 52});
        ui::Picture(row, "Frame", GameSprite("avatar"), kCentre, {-kRowW / 2 + 200, 0}, {112, 112});
        item.imgProfile =
            &ui::Picture(row, "Profile", GameSprite("avatar"), kCentre, {-kRowW / 2 + 200, 0}, {100, 100});
        item.imgProfile->image()->enabled = false;
        // The name ends where the score's column begins.
        item.txtNameUse = &ui::Label(row, "Name", "", 40, kCentre, {20, 0}, {300, 56}, ui::kInk);
        item.txtNameUse->text()->align = TextAlign::Left;
        item.txtScoreUse =
            &ui::Label(row, "Score", "", 46, kCentre, {kRowW / 2 - 125, 0}, {210, 60}, Color::Rgb(0xd9570f));
        item.txtScoreUse->text()->align = TextAlign::Right;
        rows.push_back(&item);
    }
    return rows;
}

Rank BuildRankPanel(Element& root, UIHome* home) {
    Rank r{};
    Element& panel = ui::Stretched(root, "PanelRank");
    panel.AddImage(&GameSprite("dimmer")).color.a = 0;
    r.panel = &panel;
    // The sliding card is the panel's first child.
    const float cardW = 960, cardH = cardW / art::kPanelAspect;
    Element& card = ui::Picture(panel, "RankCard", GameSprite("panel"), kCentre, {0, UIHome::kPanelHiddenY},
                                {cardW, cardH});
    card.image()->raycastTarget = true;

    const float ribbonW = 780;
    Element& ribbon = ui::Picture(card, "Ribbon", GameSprite("praise_cool"), kCentre, {0, cardH / 2 - 20},
                                  {ribbonW, ribbonW / art::kRibbonAspect});
    Caption(ribbon, "Title", "LEADERBOARD", 54, {0, 14}, {ribbonW * art::kRibbonWordWidth, 70});

    Element& tabs = ui::Node(card, "Tabs", kCentre, {0, cardH / 2 - 220 - UIHome::kTabSelectedY}, {880, 160});
    r.tabScore = &PillButton(
        tabs, "TabScore", TabPill(ButtonColour::Blue), {-225, UIHome::kTabSelectedY}, kTabSize,
        "OnClickButtonRankScore", [home] { home->OnClickButtonRankScore(); }, "CLASSIC", 48);
    r.tabTime = &PillButton(
        tabs, "TabTime", TabPill(ButtonColour::Orange), {225, UIHome::kTabOtherY}, kTabSize,
        "OnClickButtonRankTime", [home] { home->OnClickButtonRankTime(); }, "TIME", 48);
    TabLook& tabLook = tabs.AddComponent<TabLook>();
    tabLook.tabs[0] = r.tabScore;
    tabLook.tabs[1] = r.tabTime;

    const float listY = -130;
    Element& hint = ui::Label(card, "EmptyHint", "No scores yet - play a game!", 44, kCentre, {0, listY},
                              {760, 60}, Color::Rgb(0xb08a6a));
    r.scoreList = &ui::Node(card, "ListScore", kCentre, {0, listY}, {kRowW, kRows * kRowStep});
    r.timeList = &ui::Node(card, "ListTime", kCentre, {0, listY}, {kRowW, kRows * kRowStep});
    EmptyListHint& empty = hint.AddComponent<EmptyListHint>();
    empty.lists[0] = r.scoreList;
    empty.lists[1] = r.timeList;
    r.scoreRows = BuildRows(*r.scoreList);
    r.timeRows = BuildRows(*r.timeList);
    // Offline the list holds the player's own row alone: the note sits under it.
    r.offline = &ui::Label(card, "OfflineNote", "Offline - showing your own best", 42, kCentre,
                           {0, listY + (kRows - 1) / 2.0f * kRowStep - kRowStep + 10}, {760, 60},
                           Color::Rgb(0x8b5e3c));
    r.offline->SetActive(false);

    Element& close = ui::Picture(card, "ButtonCloseRank", GameSprite("icon_close"), kCentre,
                                 {cardW / 2 - 40, cardH / 2 - 40}, {160, 160});
    ui::MakeButton(close, "OnClickCloseRank", [home] { home->OnClickCloseRank(); });
    panel.SetActive(false);
    return r;
}

struct Wheel {
    Element* panel;
    Animator* anim;
};

// Segment s sits at s * 45 degrees clockwise from straight up in the artwork;
// the face is turned 23 degrees the other way so that the rest angles of the
// spin (radian - 23, three turns on) bring segment s under the pointer.
constexpr float kFaceTurn = -static_cast<float>(WheelSpin::kRestOffset);

void BuildWheelFace(Element& wheelImg, float side, WheelSpin& spin) {
    Element& face = ui::Picture(wheelImg, "WheelFace", GameSprite("wheel"), kCentre, {0, 0}, {side, side});
    face.rotation = kFaceTurn;
    const char* icons[WheelSpin::kSegments] = {"coin", "item_paw",  "coin", "item_rainbow_cat",
                                               "coin", "item_bomb", "coin", "item_rearrange"};
    const float radius = art::kWheelIconRadius * side, icon = art::kWheelIconSize * side * 1.15f;
    for (int s = 0; s < WheelSpin::kSegments; ++s) {
        const float a = s * 45.0f * std::numbers::pi_v<float> / 180;
        Element& seg = ui::Node(face, "Segment" + std::to_string(s), kCentre, {0, 0}, {icon, icon});
        seg.SetAnchoredPosition({std::sin(a) * radius, std::cos(a) * radius});
        seg.rotation = -s * 45.0f;  // the icon's top points outwards
        spin.spItem[s] = &GameSprite(icons[s]);
        ui::Picture(seg, "Icon", *spin.spItem[s], kCentre, {0, 10}, {icon, icon});
        std::string amount = std::to_string(spin.NumItemGet[s]);
        if (s % 2 == 1) amount.insert(0, 1, 'x');  // items count, coins are a sum
        Caption(seg, "Amount", amount, 36, {0, -icon / 2 - 8}, {icon * 1.2f, 44}, kWhite, 4);
    }
}

Wheel BuildWheelPanel(Element& root, UIHome* home) {
    Wheel w{};
    Element& panel = ui::Stretched(root, "PanelSpin");
    panel.AddImage(&GameSprite("dimmer")).color.a = 0;
    w.panel = &panel;
    WheelSpin& spin = panel.AddComponent<WheelSpin>();
    WheelSpin* wheel = &spin;

    const float cardW = 980, cardH = cardW / art::kPanelAspect;
    Element& card = ui::Picture(panel, "WheelCard", GameSprite("panel"), kCentre, {0, 20}, {cardW, cardH});
    card.image()->raycastTarget = true;
    Element& ribbon = ui::Picture(card, "Ribbon", GameSprite("praise_excellent"), kCentre,
                                  {0, cardH / 2 - 20}, {740, 740 / art::kRibbonAspect});
    Caption(ribbon, "Title", "LUCKY WHEEL", 60, {0, 14}, {480, 76});

    const float side = 820;
    Element& wheelImg = ui::Node(card, "WheelImg", kCentre, {0, 10}, {side, side});
    spin.WheelImg = &wheelImg;
    BuildWheelFace(wheelImg, side, spin);
    ui::Picture(card, "Pointer", GameSprite("wheel_pointer"), kCentre, {0, 10 + side / 2 - 24}, {120, 120});

    Element& spinButton =
        ui::Picture(card, "ButtonStartSpin", GameSprite("wheel_spin_button"), kCentre, {0, 10}, {230, 230});
    spin.btnSpin = &ui::MakeButton(spinButton, "OnClickStartWheelRotation",
                                   [wheel] { wheel->OnClickStartWheelRotation(); });
    Caption(spinButton, "Text", "SPIN", 54, {0, 0}, {160, 70});
    spinButton.AddComponent<InteractableTint>().button = spin.btnSpin;

    ui::Label(card, "Hint", SpinHint::kReady, 42, kCentre, {0, -cardH / 2 + 90}, {760, 56}, ui::kInk)
        .AddComponent<SpinHint>();

    Element& close = ui::Picture(card, "ButtonCloseSpin", GameSprite("icon_close"), kCentre,
                                 {cardW / 2 - 40, cardH / 2 - 40}, {160, 160});
    ui::MakeButton(close, "OnClickCloseButtonSpin", [home] { home->OnClickCloseButtonSpin(); });

    // The prize-won panel over the wheel; its own image fades in.
    Element& gif = ui::Stretched(panel, "PanelGif");
    gif.AddImage(&GameSprite("dimmer")).color.a = 0;
    spin.panelGif = &gif;
    const float prizeW = 760, prizeH = prizeW / art::kPanelAspect;
    Element& prize = ui::Picture(gif, "PrizeCard", GameSprite("panel"), kCentre, {0, 0}, {prizeW, prizeH});
    prize.AddComponent<PopIn>();
    Element& won = ui::Picture(prize, "Ribbon", GameSprite("praise_good"), kCentre, {0, prizeH / 2 - 20},
                               {620, 620 / art::kRibbonAspect});
    Caption(won, "Title", "YOU WON!", 58, {0, 14}, {400, 74});
    ui::Picture(prize, "Glow", GameSprite("skill_marker"), kCentre, {0, 150}, {380, 380});
    spin.ItemGet = &ui::Picture(prize, "ItemGet", GameSprite("coin"), kCentre, {0, 150}, {240, 240});
    spin.txtNumItem = &Caption(prize, "NumItem", "+0", 90, {0, -45}, {500, 110}, Color::Rgb(0xffd24a), 7);
    PillButton(
        prize, "ButtonClaim", GameSprite("button_green"), {0, -195}, {480, 160}, "OnClickClaimReward",
        [wheel] { wheel->OnClickClaimReward(); }, "CLAIM", 54);
    Element& twice = PillButton(
        prize, "ButtonClaimX2", GameSprite("button_orange"), {0, -370}, {480, 160}, "OnClickClaimRewardX2",
        [wheel] { wheel->OnClickClaimRewardX2(); }, "x2", 58, 40);
    ui::Picture(twice, "Icon", GameSprite("icon_video"), kCentre, {-110, 4}, {100, 100});
    gif.SetActive(false);

    // The prize display that flies up after a claim.
    Element& reward = ui::Node(panel, "RewardDisplay", kCentre, {0, WheelSpin::kRewardHomeY}, {440, 160});
    spin.rewardDisplay.reward = &reward;
    spin.rewardDisplay.img = &ui::Picture(reward, "Icon", GameSprite("coin"), kCentre, {-100, 0}, {140, 140});
    spin.rewardDisplay.txt =
        &Caption(reward, "Amount", "0", 96, {80, 0}, {240, 116}, Color::Rgb(0xffd24a), 7);
    reward.SetActive(false);

    w.anim = &panel.AddComponent<Animator>();
    // Outside the panel, so it still runs on the frame the panel opens.
    WheelPanelLook& look = root.CreateChild("WheelPanelLook").AddComponent<WheelPanelLook>();
    look.animator = w.anim;
    look.panel = &panel;
    look.card = &card;
    panel.SetActive(false);
    return w;
}

}  // namespace

void SetHomeServices(HomeServices services) {
    Installed() = std::move(services);
}
const HomeServices& CurrentHomeServices() {
    return Installed();
}

void BuildHomeScreen(Engine& engine, Element& root, const HomeServices& services) {
    BuildSystem(root, services);
    Element& controller = root.CreateChild("HomeUI");
    UIHome& home = controller.AddComponent<UIHome>();
    home.device = services.device;
    UIHome* h = &home;

    Main m = BuildMain(root, h);
    Element& statsButton = BuildStatsButton(root);
    Rank r = BuildRankPanel(root, h);
    Wheel w = BuildWheelPanel(root, h);
    BuildStatsPanel(root, home, statsButton);

    home.spMuteSound = &GameSprite("icon_sound_off");
    home.spActiveSound = &GameSprite("icon_sound_on");
    home.panelSpin = w.panel;
    home.animWheel = w.anim;
    home.animMode = m.mode;
    home.imgSound = m.sound;
    home.ScreenTxt = m.screenTxt;
    home.PosTileCat = m.title;
    home.PosPanelBottom = m.bottom;
    home.posTileCatBottom = m.titleCats;
    home.posPaneButtonGamePlay = m.play;
    home.panelRank = r.panel;
    home.PanelRankScore = r.scoreList;
    home.PanelRankTime = r.timeList;
    home.btnRankScore = r.tabScore;
    home.btnRankTime = r.tabTime;
    home.rankScore = r.scoreRows;
    home.rankTime = r.timeRows;
    home.txtOffline = r.offline;
}

}  // namespace wp
