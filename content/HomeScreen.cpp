/*
 * Builds the home screen's element tree in code and connects it to UIHome, which answers most of
 * the buttons. BuildHomeScreen sets up the system components first, then has one builder for each
 * part of the screen make its elements. The larger builders hand back small structs of pointers,
 * which BuildHomeScreen copies into UIHome's fields at the end. The tree holds the elements, so
 * those structs may go out of scope. Reshaped artwork comes from a static cache that outlasts the
 * screen, and the installed HomeServices are kept here for other screens to read.
 */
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
#include "content/SettingsPanel.h"
#include "content/StatsPanel.h"
#include "content/UiKit.h"
#include "content/art/Art.h"
#include "content/art/SpriteLibrary.h"
#include "content/home/Bob.h"
#include "content/home/DailyPillLook.h"
#include "content/home/EmptyListHint.h"
#include "content/home/InteractableTint.h"
#include "content/home/ModeSelectorLook.h"
#include "content/home/PopIn.h"
#include "content/home/SpinHint.h"
#include "content/home/SpinReadyBadge.h"
#include "content/home/TabLook.h"
#include "content/home/WheelPanelLook.h"
#include "content/sounds/SoundScene.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Translations.h"
#include "home/Daily.h"
#include "home/GooglePlayLeaderboad.h"
#include "home/RankItem.h"
#include "home/UIHome.h"
#include "home/WheelSpin.h"
#include "persistence/Data.h"
#include "persistence/DataPrefabs.h"
#include "persistence/SaveLoadControll.h"

namespace wp {

namespace {

using ui::kBottom;
using ui::kCentre;
using ui::kTop;

// Artworks redrawn for the shapes this screen shows them at.
const Sprite& Variant(const std::string& name, std::string svg, float aspect) {
    // Images keep a pointer to their sprite, so a stored one must not move. A deque leaves
    // references to its elements valid when emplace_back grows it, while a vector could reallocate
    // and leave those images dangling.
    static std::deque<Sprite> variants;
    // The name alone is the key, so it has to tell apart whatever colour or shape a caller asks
    // for. Two shapes under one name would both get the artwork stored first. The caller has
    // already generated the SVG by now, and on a hit it is dropped.
    for (const Sprite& s : variants)
        if (s.name == name) return s;
    // The static deque keeps the sprite for the rest of the run, so building the home screen again
    // finds it here instead of adding a second copy.
    return variants.emplace_back(Sprite{name, std::move(svg), aspect});
}

// Side-by-side choices and tabs: pills drawn at their own proportions, tall
// enough for a thumb.
constexpr Vec2 kTabSize = {440, 160};
// The colour goes into the cache name and the shape does not, because these pills share kTabSize.
// Its 440 by 160 gives an aspect of 2.75. Pills of another shape need a name prefix of their own,
// as the leaderboard tabs have.
const Sprite& TabPill(ButtonColour colour) {
    const float aspect = kTabSize.x / kTabSize.y;
    return Variant("home_tab_" + std::string(ButtonColourName(colour)),
                   art::ButtonPill(colour, aspect, false), aspect);
}

constexpr Color kWhite = Color::White();
constexpr Color kCaption = Color::Rgb(0xfff7ea);
constexpr Color kCaptionOutline = Color::Rgb(0x9a4a1c);

// Rows of the leaderboard lists.
constexpr int kRows = 5;
// The step is measured from centre to centre, so 162 with rows 150 high leaves a gap of 12 between
// neighbours. A taller row needs a larger step, or the plates overlap.
constexpr float kRowW = 820, kRowH = 150, kRowStep = 162;

// The rows of the three lists share this one sprite. Its aspect of 820 / 150, about 5.47, matches
// the size BuildRows gives each plate, so the rounded ends are not stretched.
const Sprite& RowPlate() {
    return Variant("home_row_plate", art::Plate(kRowW / kRowH), kRowW / kRowH);
}

// One store behind both SetHomeServices and CurrentHomeServices. It is default-constructed on the
// first call, so reading it before anything was installed yields an empty HomeServices, not an
// invalid reference.
HomeServices& Installed() {
    static HomeServices services;
    return services;
}

// ---- builders ---------------------------------------------------------------

Element& Caption(Element& parent, std::string name, Words text, float size, Vec2 pos, Vec2 box,
                 Color color = kWhite, float outline = 5) {
    // Takes Words, so callers can pass a translated text from Tr or a plain string such as a rank
    // number. The element name matters where a caller looks the label up later with Find.
    return ui::Label(
        parent, std::move(name),
        {.text = text, .fontSize = size, .pos = pos, .size = box, .color = color, .outline = outline});
}

// Creates the components that hold data, sound, layout and leaderboards. BuildHomeScreen calls it
// before it adds UIHome or builds any visible element, so these are already in the tree by then.
void BuildSystem(Element& root, const HomeServices& services) {
    Element& system = root.CreateChild("System");
    system.AddComponent<DataPrefabs>();
    system.AddComponent<Data>();
    system.AddComponent<SaveLoadControll>();
    BuildAudiomanager(system, GameSounds(), GameMusic());
    // One FixScreen receives both sets of values: the shared layouts for this screen size, then
    // the home screen's four positions, which SetHomeLayouts writes into every layout record and
    // not just the one in use.
    FixScreen& fix = system.AddComponent<FixScreen>();
    SetLayouts(fix, root.GetEngine().ScreenWidth(), root.GetEngine().ScreenHeight());
    SetHomeLayouts(fix);
    // Before anything shows the wheel: a new day re-opens it.
    system.AddComponent<Daily>();
    // The leaderboard ids come from the services passed in. loadAtStart keeps its default here,
    // whereas the game screen switches it off for its own copy of this component.
    GooglePlayLeaderboad& boards = system.AddComponent<GooglePlayLeaderboad>();
    boards.services = services.gameServices;
    boards.scoreLeaderboardId = services.scoreLeaderboardId;
    boards.timeLeaderboardId = services.timeLeaderboardId;
}

// Pointers into the element tree, gathered so that BuildHomeScreen can wire them into UIHome. They
// own nothing and are valid as long as the tree's elements are.
struct Main {
    Element *title, *titleCats, *play, *bottom, *sound, *screenTxt;
    Animator* mode;
};

// Builds what shows when no panel is open: background, title, cats, play buttons and the bottom
// row. The home pointer is only stored in the click handlers here, so UIHome's own fields may
// still be unset while this runs.
Main BuildMain(Element& root, UIHome* home) {
    Main m{};
    Element& bg = ui::Stretched(root, "Background");
    // A full-screen image that took taps could catch touches meant for nothing, so the background
    // opts out of them.
    bg.AddImage(&GameSprite("background_home")).raycastTarget = false;

    // Starts empty and reaches UIHome as ScreenTxt; no text is written to it here.
    m.screenTxt = &ui::Label(root, "ScreenSize",
                             {.text = "",
                              .fontSize = 26,
                              .pos = {0, -34},
                              .size = {240, 36},
                              .color = Color::Rgb(0x8b5e3c, 0.7f),
                              .anchor = kTop});

    // Title: the plaque with its ears, the name on its middle.
    const float plateW = 900, plateH = plateW / art::kTitleAspect;
    // The offset of -330 is also what SetHomeLayouts computes for a screen of reference
    // proportions; the cats' -640 and the bottom row's 200 agree with it in the same way. Taller
    // screens get other values in the layout records.
    m.title = &ui::Picture(root, "Title", GameSprite("title_plate"), kTop, {0, -330}, {plateW, plateH});
    const Sprite& word = GameSprite("word_title");
    const float wordW = 660;
    // The height follows from the word's own aspect, so the lettering keeps its proportions
    // whatever width is chosen.
    ui::Picture(*m.title, "Word", word, kCentre, {0, -22}, {wordW, wordW / word.aspect});

    // Five cats sitting under the title.
    m.titleCats = &ui::Node(root, "TitleCats", kTop, {0, -640}, {880, 170});
    const CatKind cats[] = {CatKind::Purple, CatKind::Blue, CatKind::Yellow, CatKind::Green, CatKind::White};
    // Works outwards from the middle cat, i = 2. The x positions run -340, -170, 0, 170, 340, the
    // middle cat is 170 wide and the others 140, and cats 0, 2 and 4 get the smiling sprite
    // because the flag is true for even i.
    for (int i = 0; i < 5; ++i) {
        const float x = (i - 2) * 170.0f, size = i == 2 ? 170.0f : 140.0f;
        Element& cat = ui::Picture(*m.titleCats, "Cat" + std::to_string(i),
                                   GameSprite(SpriteLibrary::CatName(cats[i], i % 2 == 0)), kCentre,
                                   {x, i == 2 ? 10.0f : -6.0f}, {size, size});
        // Positive angles turn counterclockwise, so the row fans out from its centre: cat 0 gets
        // 10 degrees and leans left, cat 2 stands upright, and cat 4 gets -10 and leans right.
        cat.rotation = (i - 2) * -5.0f;
        // Each cat's phase is 0.18 beyond its left neighbour's, from 0 to 0.72, so no two of them
        // share the same one.
        cat.AddComponent<Bob>().phase = i * 0.18f;
    }

    // New Game, Continue and the mode selector. Their captions keep clear of the pills' icons.
    const Vec2 kBigCaption = {430, 660 / art::kBigButtonAspect * 0.6f};
    // The buttons below are placed relative to this node, so moving it moves the whole group.
    // UIHome gets it as posPaneButtonGamePlay.
    m.play = &ui::Node(root, "PlayButtons", kCentre, {0, -190}, {700, 640});
    ui::PillButton(*m.play, "ButtonNewGame",
                   {.sprite = &GameSprite("button_play"),
                    .pos = {0, 215},
                    .size = {660, 660 / art::kBigButtonAspect},
                    .operation = "OnClickNewGameButton",
                    .onClick = [home] { home->OnClickNewGameButton(); },
                    .caption = Tr("NEW GAME"),
                    .fontSize = 62,
                    .captionAt = {46, 4},
                    .captionBox = kBigCaption,
                    .outline = 5});
    ui::PillButton(*m.play, "ButtonContinue",
                   {.sprite = &GameSprite("button_continue"),
                    .pos = {0, 0},
                    .size = {660, 660 / art::kBigButtonAspect},
                    .operation = "OnClickContinueButton",
                    .onClick = [home] { home->OnClickContinueButton(); },
                    .caption = Tr("CONTINUE"),
                    .fontSize = 62,
                    .captionAt = {46, 4},
                    .captionBox = kBigCaption,
                    .outline = 5});

    // The mode button and the two choices lie on top of each other in this row, centred on the
    // same point, and ModeSelectorLook is given both along with the Animator.
    Element& modeRow = ui::Node(*m.play, "ModeRow", kCentre, {0, -215}, {860, 170});
    const Vec2 modeSize = {580, 168};
    const float modeAspect = modeSize.x / modeSize.y;
    const Sprite& modePill =
        Variant("home_button_mode", art::ButtonPill(ButtonColour::Blue, modeAspect, false), modeAspect);
    Element& modeButton = ui::Picture(modeRow, "ButtonMode", modePill, kCentre, {0, 0}, modeSize);
    ui::MakeButton(modeButton, "OnClickButtonMode", [home] { home->OnClickButtonMode(); });
    // The icon's centre is at -290 + 84 = -206, so its right edge is at -154. The caption, 400
    // wide around x = 60, begins at -140, which leaves 14 units between them. A wider caption box
    // would run into the icon.
    ui::Picture(modeButton, "Icon", GameSprite("icon_time"), kCentre, {-modeSize.x / 2 + 84, 4}, {104, 104});
    Caption(modeButton, "Text", Tr("CLASSIC MODE"), 44, {60, 4}, {400, 60});
    // Two pills 440 wide at -225 and 225 leave a gap of 10 in the middle.
    Element& choices = ui::Node(modeRow, "ModeChoices", kCentre, {0, 0}, {860, 160});
    ui::PillButton(choices, "ButtonModeScore",
                   {.sprite = &TabPill(ButtonColour::Green),
                    .pos = {-225, 0},
                    .size = kTabSize,
                    .operation = "OnClickButtonModeScore",
                    .onClick = [home] { home->OnClickButtonModeScore(); },
                    .caption = Tr("CLASSIC"),
                    .fontSize = 50,
                    .outline = 5});
    ui::PillButton(choices, "ButtonModeTime",
                   {.sprite = &TabPill(ButtonColour::Orange),
                    .pos = {225, 0},
                    .size = kTabSize,
                    .operation = "OnClickButtonModeTime",
                    .onClick = [home] { home->OnClickButtonModeTime(); },
                    .caption = Tr("TIME"),
                    .fontSize = 50,
                    .outline = 5});
    // The choices start both inactive and scaled to nothing, so the mode button alone is seen at
    // first. Activating them is not enough to show them: the x and y scale has to grow as well.
    choices.localScale = {0, 0, 1};
    choices.SetActive(false);
    // This Animator is shared: UIHome receives it as animMode and ModeSelectorLook holds the same
    // pointer, so both work on one state.
    m.mode = &modeRow.AddComponent<Animator>();
    ModeSelectorLook& look = modeRow.AddComponent<ModeSelectorLook>();
    look.animator = m.mode;
    look.button = &modeButton;
    look.choices = &choices;
    // These lookups go by element name, so the strings must match the names given above. Renaming
    // a button or its label there without changing it here breaks the link.
    look.label = modeButton.Find("Text");
    look.score = choices.Find("ButtonModeScore");
    look.time = choices.Find("ButtonModeTime");
    // What the time mode is, in one line, under the switch.
    ui::Label(*m.play, "ModeInfo",
              {.text = Tr("Time mode: 5 minutes for every board"),
               .fontSize = 32,
               .pos = {0, -318},
               .size = {700, 44},
               .color = ui::kCream,
               .outline = 3});
    // Today's daily board, the same for every player.
    const Vec2 dailySize = {540, 160};
    // Both daily pills, open and played, are drawn at 540 / 160 = 3.375. They have separate cache
    // names, since under a shared one the second request would return the first sprite.
    const float dailyAspect = dailySize.x / dailySize.y;
    Element& daily = ui::PillButton(
        *m.play, "ButtonDaily",
        {.sprite = &Variant("home_daily_open", art::ButtonPill(ButtonColour::Green, dailyAspect, false),
                            dailyAspect),
         .pos = {0, -422},
         .size = dailySize,
         .operation = "OnClickButtonDaily",
         .onClick = [home] { home->OnClickButtonDaily(); },
         .caption = Tr(DailyPillLook::kOpen),
         .fontSize = 44,
         .outline = 5});
    DailyPillLook& dailyLook = daily.AddComponent<DailyPillLook>();
    // The open look is read back from the image just built, so it is the very sprite the button
    // starts with and needs no second request to the cache.
    dailyLook.open = daily.GetImage()->sprite;
    dailyLook.played =
        &Variant("home_daily_played", art::ButtonPill(ButtonColour::Blue, dailyAspect, false), dailyAspect);
    // Relies on PillButton having made a child named Text for its caption; DailyPillLook gets that
    // label.
    dailyLook.caption = daily.Find("Text");

    // Sound, wheel, leaderboards and the store page.
    m.bottom = &ui::Node(root, "BottomButtons", kBottom, {0, 200}, {1000, 260});
    // One row of the table below. The click member lets a single loop attach a different UIHome
    // method to each button.
    struct Round {
        const char* name;
        const char* icon;
        const char* caption;
        const char* operation;
        void (UIHome::*click)();
    };
    // The captions are stored untranslated and pass through Tr when the labels are made. The order
    // here is the order on screen, from left to right.
    const Round rounds[] = {
        {"ButtonSound", "icon_sound_on", TrNoop("SOUND"), "OnClickButtonSound", &UIHome::OnClickButtonSound},
        {"ButtonSpin", "icon_wheel", TrNoop("SPIN"), "OnClickButtonSpin", &UIHome::OnClickButtonSpin},
        {"ButtonRank", "icon_rank", TrNoop("RANKS"), "OnClickButtonRank", &UIHome::OnClickButtonRank},
        {"ButtonRate", "icon_rate", TrNoop("RATE"), "OnClickButtonRate", &UIHome::OnClickButtonRate},
    };
    // Centres run -360, -120, 120, 360. Buttons 176 wide then stand 64 apart, and the captions,
    // 220 wide, still have 20 between them. Another entry needs a new start and step to keep the
    // row centred.
    float x = -360;
    for (const Round& r : rounds) {
        Element& b = ui::Picture(*m.bottom, r.name, GameSprite(r.icon), kCentre, {x, 22}, {176, 176});
        // Copied so that the handler can capture it by value. The table is local to this function,
        // and a handler that referred to its entry would be left dangling once the function
        // returns.
        auto click = r.click;
        ui::MakeButton(b, r.operation, [home, click] { (home->*click)(); });
        ui::Label(*m.bottom, std::string(r.name) + "Caption",
                  {.text = Tr(r.caption),
                   .fontSize = 34,
                   .pos = {x, -94},
                   .size = {220, 46},
                   .color = kCaption,
                   .outline = 4,
                   .outlineColor = kCaptionOutline});
        // The handler identifies the button, so reordering the table or changing its names and
        // icons does not disturb this. Without an entry for the sound handler, m.sound would stay
        // null from the initialisation above.
        if (r.click == &UIHome::OnClickButtonSound) m.sound = &b;
        if (r.click == &UIHome::OnClickButtonSpin) {
            Element& badge = ui::Picture(b, "Ready", GameSprite("badge"), kCentre, {60, 60}, {64, 64});
            Caption(badge, "Text", "1", 36, {0, 2}, {40, 44}, kWhite, 3);
            // The component sits on the row and not on the badge it controls, so it does not
            // depend on the badge being active.
            m.bottom->AddComponent<SpinReadyBadge>().badge = &badge;
        }
        x += 240;
    }
    return m;
}

// Carries the leaderboard's pointers to BuildHomeScreen. The vectors hold the rows from the top
// down, and like the other pointers these refer to components that the tree keeps.
struct Rank {
    Element *panel, *scoreList, *timeList, *dailyList, *tabScore, *tabTime, *tabDaily, *offline;
    std::vector<RankItem*> scoreRows, timeRows, dailyRows;
};

// Fills one list with a fixed set of kRows rows and returns their RankItem components. Each has
// its text and image fields connected but holds no score yet; the row number is the one text
// filled in.
std::vector<RankItem*> BuildRows(Element& list) {
    std::vector<RankItem*> rows;
    for (int i = 0; i < kRows; ++i) {
        // Rows are centred on the list: with five of them y runs 324, 162, 0, -162, -324. Index 0
        // is therefore the top row, and changing kRows keeps the block centred.
        Element& row = ui::Picture(list, "Row" + std::to_string(i), RowPlate(), kCentre,
                                   {0, (kRows - 1) / 2.0f * kRowStep - i * kRowStep}, {kRowW, kRowH});
        RankItem& item = row.AddComponent<RankItem>();
        Element& badge =
            ui::Picture(row, "Badge", GameSprite("rank_star"), kCentre, {-kRowW / 2 + 80, 0}, {116, 116});
        item.txtStRank = &Caption(badge, "Rank", std::to_string(i + 1), 44, {0, 2}, {70, 52});
        ui::Picture(row, "Frame", GameSprite("avatar"), kCentre, {-kRowW / 2 + 200, 0}, {112, 112});
        item.imgProfile =
            &ui::Picture(row, "Profile", GameSprite("avatar"), kCentre, {-kRowW / 2 + 200, 0}, {100, 100});
        // The same avatar art lies behind as a frame, 112 wide against 100. With this image
        // disabled, the row shows that frame until a picture is put in place.
        item.imgProfile->GetImage()->enabled = false;
        // The name ends where the score's column begins.
        item.txtNameUse =
            &ui::Label(row, "Name", {.text = "", .fontSize = 40, .pos = {20, 0}, .size = {300, 56}});
        item.txtNameUse->GetText()->align = TextAlign::Left;
        // The score's box spans x = 180 to 390 and the name's spans -130 to 170, so they stay 10
        // apart. Right alignment keeps the last digits of the scores in one column, 20 units
        // inside the plate's edge at 410.
        item.txtScoreUse = &ui::Label(row, "Score",
                                      {.text = "",
                                       .fontSize = 46,
                                       .pos = {kRowW / 2 - 125, 0},
                                       .size = {210, 60},
                                       .color = Color::Rgb(0xd9570f)});
        item.txtScoreUse->GetText()->align = TextAlign::Right;
        rows.push_back(&item);
    }
    return rows;
}

// Builds the leaderboard panel closed, with a transparent dimmer, the card at its hidden height
// and the panel inactive. Opening it therefore takes more than activating the panel.
Rank BuildRankPanel(Element& root, UIHome* home) {
    Rank r{};
    Element& panel = ui::Stretched(root, "PanelRank");
    panel.AddImage(&GameSprite("dimmer")).color.a = 0;
    r.panel = &panel;
    // The sliding card is the panel's first child.
    const float cardW = 960, cardH = cardW / art::kPanelAspect;
    // Keep this ahead of any other child of the panel, since the card is known by being the first
    // one.
    Element& card = ui::Picture(panel, "RankCard", GameSprite("panel"), kCentre, {0, UIHome::kPanelHiddenY},
                                {cardW, cardH});
    // The card takes the taps that land on it, so touching an empty part of it does not reach what
    // lies behind.
    card.GetImage()->raycastTarget = true;

    const float ribbonW = 780;
    Element& ribbon = ui::Picture(card, "Ribbon", GameSprite("praise_cool"), kCentre, {0, cardH / 2 - 20},
                                  {ribbonW, ribbonW / art::kRibbonAspect});
    Caption(ribbon, "Title", Tr("LEADERBOARD"), 54, {0, 14}, {ribbonW * art::kRibbonWordWidth, 70});

    // Subtracting kTabSelectedY cancels the same offset inside the row, so the selected tab's
    // centre lands 220 below the card's top edge whatever that constant is. The other tabs rest at
    // kTabOtherY.
    Element& tabs = ui::Node(card, "Tabs", kCentre, {0, cardH / 2 - 220 - UIHome::kTabSelectedY}, {880, 160});
    // Three tabs share the row: the two boards and the player's own daily bests.
    const Vec2 tabSize = {290, 160};
    const float tabAspect = tabSize.x / tabSize.y;
    // These pills are 290 / 160 = 1.8125 in aspect, not 2.75 like TabPill's, hence the separate
    // name prefix: with the same one the cache would return whichever shape was made first. At a
    // spacing of 300 they leave gaps of 10.
    auto rankTab = [&](ButtonColour colour) -> const Sprite& {
        return Variant("home_ranktab_" + std::string(ButtonColourName(colour)),
                       art::ButtonPill(colour, tabAspect, false), tabAspect);
    };
    r.tabScore = &ui::PillButton(tabs, "TabScore",
                                 {.sprite = &rankTab(ButtonColour::Blue),
                                  .pos = {-300, UIHome::kTabSelectedY},
                                  .size = tabSize,
                                  .operation = "OnClickButtonRankScore",
                                  .onClick = [home] { home->OnClickButtonRankScore(); },
                                  .caption = Tr("CLASSIC"),
                                  .fontSize = 44,
                                  .outline = 5});
    r.tabTime = &ui::PillButton(tabs, "TabTime",
                                {.sprite = &rankTab(ButtonColour::Orange),
                                 .pos = {0, UIHome::kTabOtherY},
                                 .size = tabSize,
                                 .operation = "OnClickButtonRankTime",
                                 .onClick = [home] { home->OnClickButtonRankTime(); },
                                 .caption = Tr("TIME"),
                                 .fontSize = 44,
                                 .outline = 5});
    r.tabDaily = &ui::PillButton(tabs, "TabDaily",
                                 {.sprite = &rankTab(ButtonColour::Green),
                                  .pos = {300, UIHome::kTabOtherY},
                                  .size = tabSize,
                                  .operation = "OnClickButtonRankDaily",
                                  .onClick = [home] { home->OnClickButtonRankDaily(); },
                                  .caption = Tr("DAILY"),
                                  .fontSize = 44,
                                  .outline = 5});
    TabLook& tabLook = tabs.AddComponent<TabLook>();
    // The order is classic, time, daily, and the lists given to EmptyListHint below follow it too.
    // Keep the two in step when a tab is added.
    tabLook.tabs[0] = r.tabScore;
    tabLook.tabs[1] = r.tabTime;
    tabLook.tabs[2] = r.tabDaily;

    const float listY = -130;
    Element& hint = ui::Label(card, "EmptyHint",
                              {.text = Tr("No scores yet - play a game!"),
                               .fontSize = 44,
                               .pos = {0, listY},
                               .size = {760, 60},
                               .color = Color::Rgb(0xb08a6a)});
    // The three lists occupy the same place on the card, so they would cover one another if more
    // than one were shown. UIHome receives each list together with its tab.
    r.scoreList = &ui::Node(card, "ListScore", kCentre, {0, listY}, {kRowW, kRows * kRowStep});
    r.timeList = &ui::Node(card, "ListTime", kCentre, {0, listY}, {kRowW, kRows * kRowStep});
    r.dailyList = &ui::Node(card, "ListDaily", kCentre, {0, listY}, {kRowW, kRows * kRowStep});
    EmptyListHint& empty = hint.AddComponent<EmptyListHint>();
    empty.lists[0] = r.scoreList;
    empty.lists[1] = r.timeList;
    empty.lists[2] = r.dailyList;
    r.scoreRows = BuildRows(*r.scoreList);
    r.timeRows = BuildRows(*r.timeList);
    r.dailyRows = BuildRows(*r.dailyList);
    // Offline the list holds the player's own row alone: the note sits under it.
    r.offline = &ui::Label(card, "OfflineNote",
                           {.text = Tr("Offline - showing your own best"),
                            .fontSize = 42,
                            .pos = {0, listY + (kRows - 1) / 2.0f * kRowStep - kRowStep + 10},
                            .size = {760, 60},
                            .color = Color::Rgb(0x8b5e3c)});
    // Starts hidden. Its y works out as -130 + 324 - 162 + 10 = 42, while the first row's centre
    // is at 194, so the note takes the place of the second row and would cover it in a full list.
    r.offline->SetActive(false);

    // The centre is 40 inside the card's corner and the button is 160 wide, so it overhangs the
    // corner by 40 each way.
    Element& close = ui::Picture(card, "ButtonCloseRank", GameSprite("icon_close"), kCentre,
                                 {cardW / 2 - 40, cardH / 2 - 40}, {160, 160});
    ui::MakeButton(close, "OnClickCloseRank", [home] { home->OnClickCloseRank(); });
    panel.SetActive(false);
    return r;
}

// Only the panel and its Animator are needed by UIHome; the other wheel parts are wired straight
// into WheelSpin while the panel is built.
struct Wheel {
    Element* panel;
    Animator* anim;
};

// Segment s sits at s * 45 degrees clockwise from straight up in the artwork;
// the face is turned 23 degrees the other way so that the rest angles of the
// spin (radian - 23, three turns on) bring segment s under the pointer.
constexpr float kFaceTurn = -static_cast<float>(WheelSpin::kRestOffset);

// Builds the turning artwork and fills the component's spItem. The face is a child of wheelImg
// with its own fixed turn, so the spin can set wheelImg's rotation without losing that offset.
void BuildWheelFace(Element& wheelImg, float side, WheelSpin& spin) {
    Element& face = ui::Picture(wheelImg, "WheelFace", GameSprite("wheel"), kCentre, {0, 0}, {side, side});
    face.rotation = kFaceTurn;
    // Indexed by segment, in step with the component's NumItemGet: even segments are coins and odd
    // ones items. The test for the x prefix below relies on that alternation, so a changed order
    // must keep it.
    const char* icons[WheelSpin::kSegments] = {"coin", "item_paw",  "coin", "item_rainbow_cat",
                                               "coin", "item_bomb", "coin", "item_rearrange"};
    // Both are fractions of the wheel's side, so icons and their distance from the hub grow with
    // the wheel.
    const float radius = art::kWheelIconRadius * side, icon = art::kWheelIconSize * side * 1.15f;
    for (int s = 0; s < WheelSpin::kSegments; ++s) {
        const float a = s * 45.0f * std::numbers::pi_v<float> / 180;
        Element& seg = ui::Node(face, "Segment" + std::to_string(s), kCentre, {0, 0}, {icon, icon});
        // Sine gives x and cosine y because the angle is measured clockwise from the top. Segment
        // 2 has a = 90 degrees and lands at (radius, 0), to the right of the hub, where its
        // rotation of -90 turns its top to the right as well.
        seg.SetAnchoredPosition({std::sin(a) * radius, std::cos(a) * radius});
        seg.rotation = -s * 45.0f;  // the icon's top points outwards
        spin.spItem[s] = &GameSprite(icons[s]);
        ui::Picture(seg, "Icon", *spin.spItem[s], kCentre, {0, 10}, {icon, icon});
        // Reads the amounts the component holds at this moment. The label is plain text, so a
        // later change to NumItemGet would not show on the face.
        std::string amount = std::to_string(spin.NumItemGet[s]);
        if (s % 2 == 1) amount.insert(0, 1, 'x');  // items count, coins are a sum
        Caption(seg, "Amount", amount, 36, {0, -icon / 2 - 8}, {icon * 1.2f, 44}, kWhite, 4);
    }
}

// Builds the wheel card, the prize panel over it and the flying reward, and connects them to a
// WheelSpin on the panel itself. Spin and claim buttons call that component, while the close
// button calls UIHome.
Wheel BuildWheelPanel(Element& root, UIHome* home) {
    Wheel w{};
    Element& panel = ui::Stretched(root, "PanelSpin");
    panel.AddImage(&GameSprite("dimmer")).color.a = 0;
    w.panel = &panel;
    WheelSpin& spin = panel.AddComponent<WheelSpin>();
    WheelSpin* wheel = &spin;

    const float cardW = 980, cardH = cardW / art::kPanelAspect;
    Element& card = ui::Picture(panel, "WheelCard", GameSprite("panel"), kCentre, {0, 20}, {cardW, cardH});
    card.GetImage()->raycastTarget = true;
    Element& ribbon = ui::Picture(card, "Ribbon", GameSprite("praise_excellent"), kCentre,
                                  {0, cardH / 2 - 20}, {740, 740 / art::kRibbonAspect});
    Caption(ribbon, "Title", Tr("LUCKY WHEEL"), 60, {0, 14}, {480, 76});

    const float side = 820;
    Element& wheelImg = ui::Node(card, "WheelImg", kCentre, {0, 10}, {side, side});
    spin.WheelImg = &wheelImg;
    BuildWheelFace(wheelImg, side, spin);
    // A child of the card and not of WheelImg, so it stays still while the wheel turns; the spin
    // button is attached the same way. The wheel's top edge is at 10 + 410 = 420 and the pointer's
    // centre at 396, so it overlaps the rim.
    ui::Picture(card, "Pointer", GameSprite("wheel_pointer"), kCentre, {0, 10 + side / 2 - 24}, {120, 120});

    Element& spinButton =
        ui::Picture(card, "ButtonStartSpin", GameSprite("wheel_spin_button"), kCentre, {0, 10}, {230, 230});
    spin.btnSpin = &ui::MakeButton(spinButton, "OnClickStartWheelRotation",
                                   [wheel] { wheel->OnClickStartWheelRotation(); });
    Caption(spinButton, "Text", Tr("SPIN"), 54, {0, 0}, {160, 70});
    // Watches the same button object that WheelSpin holds as btnSpin, so the tint and the
    // component refer to one state.
    spinButton.AddComponent<InteractableTint>().button = spin.btnSpin;

    ui::Label(card, "Hint",
              {.text = Tr(SpinHint::kReady), .fontSize = 42, .pos = {0, -cardH / 2 + 90}, .size = {760, 56}})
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
    Caption(won, "Title", Tr("YOU WON!"), 58, {0, 14}, {400, 74});
    ui::Picture(prize, "Glow", GameSprite("skill_marker"), kCentre, {0, 150}, {380, 380});
    // The coin and the +0 below are starting values. WheelSpin keeps pointers to both so that the
    // prize can be put in their place.
    spin.ItemGet = &ui::Picture(prize, "ItemGet", GameSprite("coin"), kCentre, {0, 150}, {240, 240});
    spin.txtNumItem = &Caption(prize, "NumItem", "+0", 90, {0, -45}, {500, 110}, Color::Rgb(0xffd24a), 7);
    ui::PillButton(prize, "ButtonClaim",
                   {.sprite = &GameSprite("button_green"),
                    .pos = {0, -195},
                    .size = {480, 160},
                    .operation = "OnClickClaimReward",
                    .onClick = [wheel] { wheel->OnClickClaimReward(); },
                    .caption = Tr("CLAIM"),
                    .fontSize = 54,
                    .outline = 5});
    Element& twice = ui::PillButton(prize, "ButtonClaimX2",
                                    {.sprite = &GameSprite("button_orange"),
                                     .pos = {0, -370},
                                     .size = {480, 160},
                                     .operation = "OnClickClaimRewardX2",
                                     .onClick = [wheel] { wheel->OnClickClaimRewardX2(); },
                                     .caption = "x2",
                                     .fontSize = 58,
                                     .captionAt = {40, 4},
                                     .outline = 5});
    ui::Picture(twice, "Icon", GameSprite("icon_video"), kCentre, {-110, 4}, {100, 100});
    // Says when the doubled claim has no video to show; empty until then.
    Caption(prize, "Info", "", 42, {0, -prizeH / 2 - 150}, {720, 60});
    // Hidden on its own account, so opening the wheel panel does not bring up the prize panel with
    // it.
    gif.SetActive(false);

    // The prize display that flies up after a claim.
    Element& reward = ui::Node(panel, "RewardDisplay", kCentre, {0, WheelSpin::kRewardHomeY}, {440, 160});
    spin.rewardDisplay.reward = &reward;
    spin.rewardDisplay.img = &ui::Picture(reward, "Icon", GameSprite("coin"), kCentre, {-100, 0}, {140, 140});
    spin.rewardDisplay.txt =
        &Caption(reward, "Amount", "0", 96, {80, 0}, {240, 116}, Color::Rgb(0xffd24a), 7);
    reward.SetActive(false);

    // Made before WheelPanelLook is wired, because that component is given the same Animator that
    // UIHome later receives as animWheel.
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

// Replaces the whole set. BuildGameScreen reads it while it builds, so services installed after
// that do not reach the leaderboard component of a game screen already made.
void SetHomeServices(HomeServices services) {
    Installed() = std::move(services);
}
// Refers to the store itself, so a reference kept by a caller shows whatever SetHomeServices
// installs later.
const HomeServices& CurrentHomeServices() {
    return Installed();
}

// Uses the services passed as an argument and does not install them; CurrentHomeServices changes
// only through SetHomeServices.
void BuildHomeScreen(Engine& engine, Element& root, const HomeServices& services) {
    BuildSystem(root, services);
    Element& controller = root.CreateChild("HomeUI");
    UIHome& home = controller.AddComponent<UIHome>();
    home.device = services.device;
    // The handlers capture this pointer by value, so they do not depend on any local of this
    // function, only on the UIHome component staying alive.
    UIHome* h = &home;

    Main m = BuildMain(root, h);
    // Anchored to the top left corner with its centre 110 in from both edges, so a button 160 wide
    // keeps 30 clear of them.
    BuildSettingsButton(root, {0, 1}, {110, -110}, 160);
    // Made along with the main screen's elements, before the panels, so that those come later
    // among root's children. The stats panel is built last and is handed this button.
    Element& statsButton = BuildStatsButton(root);
    Rank r = BuildRankPanel(root, h);
    Wheel w = BuildWheelPanel(root, h);
    BuildSettingsPanel(root);
    BuildStatsPanel(root, home, statsButton);

    home.spMuteSound = &GameSprite("icon_sound_off");
    home.spActiveSound = &GameSprite("icon_sound_on");
    home.panelSpin = w.panel;
    home.animWheel = w.anim;
    home.animMode = m.mode;
    home.imgSound = m.sound;
    home.ScreenTxt = m.screenTxt;
    // The field names mislead here: PosTileCat takes the title plaque, and posTileCatBottom takes
    // the row of cats under it.
    home.PosTileCat = m.title;
    home.PosPanelBottom = m.bottom;
    home.posTileCatBottom = m.titleCats;
    home.posPaneButtonGamePlay = m.play;
    home.panelRank = r.panel;
    // Each board needs its list, tab and rows from the same group. The fields have matching types,
    // so mixing up two boards would compile and show scores under the wrong tab.
    home.PanelRankScore = r.scoreList;
    home.PanelRankTime = r.timeList;
    home.btnRankScore = r.tabScore;
    home.btnRankTime = r.tabTime;
    home.rankScore = r.scoreRows;
    home.rankTime = r.timeRows;
    home.PanelRankDaily = r.dailyList;
    home.btnRankDaily = r.tabDaily;
    home.rankDaily = r.dailyRows;
    home.txtOffline = r.offline;
}

}  // namespace wp
