#include "content/GameScreen.h"

#include <algorithm>
#include <array>
#include <string>

#include "audio/Audiomanager.h"
#include "board/BoardHint.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/FixScreen.h"
#include "board/Items.h"
#include "board/MapTouch.h"
#include "board/PoolManager.h"
#include "board/ScoreImage.h"
#include "board/Shake.h"
#include "board/Talk.h"
#include "content/CatPalette.h"
#include "content/EndPanels.h"
#include "content/GameArt.h"
#include "content/HomeScreen.h"
#include "content/InputContent.h"
#include "content/ItemsContent.h"
#include "content/Layouts.h"
#include "content/SettingsPanel.h"
#include "content/UiKit.h"
#include "content/art/Art.h"
#include "content/art/SpriteLibrary.h"
#include "content/sounds/SoundScene.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Translations.h"
#include "gameui/UIGame.h"
#include "home/GooglePlayLeaderboad.h"
#include "persistence/Data.h"
#include "persistence/DataPrefabs.h"
#include "persistence/SaveLoadControll.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

using ui::kBottom;
using ui::kCentre;
using ui::kTop;
constexpr Vec2 kTopLeft = {0, 1};
constexpr Vec2 kTopRight = {1, 1};

// ---- pools ---------------------------------------------------------------

constexpr int kCells = 100;
constexpr int kScoreNumbers = 12;
constexpr int kDigitPlaces = 5;

struct Burst {
    const char* sprite = nullptr;  // none: no such piece
    int count = 0;
    float speed = 0, lifetime = 0, size = 0, gravity = 0;
    Color tint = Color::White();
    float growth = 0;
    bool turns = true;
};

// An effect is up to three emitters fired together: the spray, a few larger
// pieces, and a ring or a swipe.
struct EffectLook {
    Burst pieces[3];
};

Element& BuildBurst(Element& parent, const char* name, const EffectLook& look) {
    Element& root = ui::Node(parent, name, kCentre, {0, 0}, {0, 0});
    for (const Burst& b : look.pieces) {
        if (!b.sprite) continue;
        Element& emitter = ui::Node(root, "Burst", kCentre, {0, 0}, {0, 0});
        ParticleEffect& p = emitter.AddComponent<ParticleEffect>();
        p.sprite = &GameSprite(b.sprite);
        p.burstCount = b.count;
        p.speed = b.speed;
        p.lifetime = b.lifetime;
        p.size = b.size;
        p.gravity = b.gravity;
        p.material = b.tint;
        p.growth = b.growth;
        p.turns = b.turns;
    }
    return root;
}

CatItem& BuildCell(Element& parent) {
    Element& e = ui::Node(parent, "Cat", kCentre, {0, 0}, {100, 100});
    e.tag = std::string(CatItem::kTag);
    e.AddImage(nullptr).raycastTarget = true;
    return e.AddComponent<CatItem>();
}

ScoreImage& BuildScoreNumber(Element& parent) {
    Element& e = ui::Node(parent, "ScoreNumber", kCentre, {0, 0}, {kDigitPlaces * 58.0f, 84});
    ScoreImage& img = e.AddComponent<ScoreImage>();
    for (int d = 0; d <= 9; ++d) img.SpNumber[d] = &GameSprite(SpriteLibrary::DigitName(d));
    // Place 0, the units, is the rightmost; a four-digit number, the usual size, sits centred.
    for (int i = 0; i < kDigitPlaces; ++i) {
        float x = (1.5f - static_cast<float>(i)) * 56.0f;
        img.imgScore.push_back(
            &ui::Picture(e, "Digit" + std::to_string(i), *img.SpNumber[0], kCentre, {x, 0}, {58, 80}));
    }
    return img;
}

Element& BuildSkillMarker(Element& parent) {
    Element& e = ui::Picture(parent, "SkillMarker", GameSprite("skill_marker"), kCentre, {0, 0}, {210, 210});
    ParticleEffect& p = e.AddComponent<ParticleEffect>();
    p.sprite = &GameSprite("particle_sparkle");
    p.burstCount = 10;
    p.speed = 160;
    p.lifetime = 0.8f;
    p.size = 26;
    p.gravity = 0;
    p.material = Color::Rgb(0xfff2a8);
    return e;
}

void BuildPools(Element& root) {
    Element& holder = root.CreateChild("PoolManager");
    PoolManager& pools = holder.AddComponent<PoolManager>();
    const std::array<std::pair<CatKind, CatType::Type>, 5> kinds = {{
        {CatKind::Yellow, CatType::CATYELLOW},
        {CatKind::Purple, CatType::CATPURPLE},
        {CatKind::Blue, CatType::CATBLUE},
        {CatKind::Green, CatType::CATGREEN},
        {CatKind::White, CatType::CATWHITE},
    }};
    for (auto [kind, type] : kinds) {
        CatPool entry;
        entry.NameCat = std::string(CatKindName(kind));
        entry.Cat = &GameSprite(SpriteLibrary::CatName(kind, false));
        entry.type.typeCat = type;
        entry.type.CatNormal = entry.Cat;
        entry.type.CatSmile = &GameSprite(SpriteLibrary::CatName(kind, true));
        pools.pool.push_back(entry);
    }
    pools.catEmptyPrefabs = BuildCell;
    pools.numEmptyCreat = kCells;
    pools.parentCatItem = &holder.CreateChild("IdleCells");

    struct Effect {
        std::string_view name;
        EffectLook look;
        int count;
    };
    const Color gold = Color::Rgb(0xffd36b), white = Color::White();
    const Effect effects[] = {
        // A pop: sparks and a few chunks in the cat's colour (set as it pops), and a spreading ring.
        {StringData::CAT,
         {{{"particle_sparkle", 14, 460, 0.55f, 36, -900, white},
           {"particle_burst", 4, 300, 0.45f, 64, -1200, white},
           {"particle_ring", 1, 0, 0.32f, 120, 0, white, 1.4f}}},
         24},
        // The bomb: smoke, fast sparks, and a wide ring.
        {StringData::BOMB,
         {{{"particle_smoke", 22, 560, 0.8f, 90, -300, Color::Rgb(0xffe0b0)},
           {"particle_star", 24, 1100, 0.6f, 42, -900, Color::Rgb(0xffb347)},
           {"particle_ring", 1, 0, 0.45f, 260, 0, Color::Rgb(0xfff0c0), 1.6f}}},
         3},
        // The paw: stars where it strikes, and the claw marks sweeping down the column.
        {StringData::CATPAW,
         {{{"particle_star", 16, 380, 0.7f, 44, -600, gold},
           {"particle_claw", 1, 0, 0.5f, 240, -9000, Color::Rgb(0xff6f3c), 0, false}}},
         4},
        // The rainbow: a sparkle on every cat it takes.
        {StringData::CATRAINBOW,
         {{{"particle_heart", 8, 360, 0.7f, 40, -500, Color::Rgb(0xff9ccf)},
           {"particle_sparkle", 8, 240, 0.6f, 52, -200, gold},
           {"particle_ring", 1, 0, 0.35f, 110, 0, Color::Rgb(0xfff2a8), 1.2f}}},
         30},
    };
    for (const Effect& fx : effects) {
        CatMaterials m;
        m.NameEffectCat = std::string(fx.name);
        const EffectLook look = fx.look;
        std::string label = "Effect" + m.NameEffectCat;
        m.catEffect = [look, label](Element& parent) -> Element& {
            return BuildBurst(parent, label.c_str(), look);
        };
        m.NumEffect = fx.count;
        m.PosParet = &holder.CreateChild("Idle" + m.NameEffectCat);
        pools.cats.push_back(std::move(m));
    }
    pools.faceCat = {Color::Rgb(0x6cc0ff), Color::Rgb(0x86e07a), Color::Rgb(0xffd34d), Color::Rgb(0xfff7ec),
                     Color::Rgb(0xc08cf0)};
    pools.scoreImage.Name = "ScoreNumbers";
    pools.scoreImage.imgScore = BuildScoreNumber;
    pools.scoreImage.parentScore = &holder.CreateChild("IdleScores");
    pools.scoreImage.IndexScore = kScoreNumbers;
    pools.CatButtonSkill = BuildSkillMarker;
    pools.ParentCatButtonSkill = &holder.CreateChild("IdleMarkers");
}

// ---- HUD -----------------------------------------------------------------

// A rounded plate with a small caption over a value; returns the value label.
Element* Plate(Element& parent, std::string name, Words caption, Vec2 pos, Vec2 size,
               const Sprite* icon = nullptr) {
    Element& plate = ui::Picture(parent, name, GameSprite("plate"), kTop, pos, size);
    // Texts keep clear of the plate's rounded ends and of its icon.
    const float left = icon ? 90.0f : 24.0f, right = 24.0f, width = size.x - left - right;
    const float x = (left - right) / 2;
    ui::Label(plate, "Caption",
              {.text = caption, .fontSize = 28, .pos = {x, size.y * 0.22f}, .size = {width, 34}});
    if (icon) ui::Picture(plate, "Icon", *icon, kCentre, {-size.x / 2 + 48, 0}, {64, 64});
    return &ui::Label(plate, name + "Value",
                      {.text = "0", .fontSize = 46, .pos = {x, -size.y * 0.16f}, .size = {width, 56}});
}

struct Hud {
    Element *stage, *coin, *goal, *score, *best, *timeMode, *timeFill, *sound, *goalBar, *timeLeft;
};

Hud BuildHud(Element& root, UIGame* game) {
    Hud h{};
    Element& top = ui::Stretched(root, "Hud");

    // Round buttons in the top corners, big enough for a thumb on every phone;
    // the plates stay centred, so wide screens spread only the corners apart.
    Element& pause =
        ui::Picture(top, "ButtonPause", GameSprite("icon_pause"), kTopLeft, {100, -100}, {160, 160});
    ui::MakeButton(pause, "OnClickPauseGame", [game] { game->OnClickPauseGame(); });
    Element& sound =
        ui::Picture(top, "ButtonSound", GameSprite("icon_sound_on"), kTopRight, {-100, -100}, {160, 160});
    ui::MakeButton(sound, "OnClickButtonSound", [game] { game->OnClickButtonSound(); });
    h.sound = &sound;

    h.stage = Plate(top, "Level", Tr("LEVEL"), {-215, -100}, {250, 120});
    h.coin = Plate(top, "Coins", Tr("COINS"), {215, -100}, {250, 120}, &GameSprite("coin"));
    h.goal = Plate(top, "Target", Tr("TARGET"), {-350, -270}, {300, 120});
    // How far the score has come from the level's start to its target, just
    // under the plate and over the time bar's row: a slimmer bar of its own.
    constexpr Vec2 kGoalBar = {240, 18};
    static const Sprite goalFrame{"target_bar_frame", art::TimeBarFrame(kGoalBar.x / kGoalBar.y),
                                  kGoalBar.x / kGoalBar.y};
    static const Sprite goalFillArt{"target_bar_fill", art::TimeBarFill(kGoalBar.x / kGoalBar.y),
                                    kGoalBar.x / kGoalBar.y};
    Element& goalBar = ui::Picture(top, "TargetBar", goalFrame, kTop, {-350, -340}, kGoalBar);
    Element& goalFill = ui::Picture(goalBar, "Fill", goalFillArt, kCentre, {0, 0}, kGoalBar - Vec2(8, 6));
    goalFill.GetImage()->fillMethod = FillMethod::Horizontal;
    goalFill.GetImage()->fillAmount = 0;
    h.goalBar = &goalFill;
    h.best = Plate(top, "Best", Tr("BEST"), {350, -270}, {300, 120});

    Element& scoreBox = ui::Node(top, "ScoreBox", kTop, {0, -270}, {340, 140});
    ui::Label(scoreBox, "Caption",
              {.text = Tr("SCORE"),
               .fontSize = 30,
               .pos = {0, 46},
               .size = {330, 36},
               .color = ui::kCream,
               .outline = 3});
    h.score = &ui::Label(scoreBox, "Score",
                         {.text = "0",
                          .fontSize = 72,
                          .pos = {0, -16},
                          .size = {330, 84},
                          .color = Color::White(),
                          .outline = 5});

    // Room on its left for the stage-clear badge.
    Element& time = ui::Node(top, "TimeMode", kTop, {0, -385}, {600, 70});
    ui::Picture(time, "Frame", GameSprite("time_bar_frame"), kCentre, {0, 0}, {600, 70});
    Element& fill = ui::Picture(time, "Fill", GameSprite("time_bar_fill"), kCentre, {0, 0}, {562, 50});
    fill.GetImage()->fillMethod = FillMethod::Horizontal;
    h.timeLeft = &ui::Label(time, "Seconds",
                            {.text = "300",
                             .fontSize = 40,
                             .pos = {0, 2},
                             .size = {200, 50},
                             .color = Color::White(),
                             .outline = 4});
    h.timeMode = &time;
    h.timeFill = &fill;
    return h;
}

struct Skills {
    Element* panel;
    Element *paw, *rerange, *bomb, *rainbow;
    Element *numPaw, *numRerange, *numBomb, *numRainbow;
    Element* markers;
};

Skills BuildSkills(Element& root, UIGame* game) {
    Skills s{};
    // Its vertical place comes from the layout record when the screen starts.
    Element& panel = ui::Node(root, "PanelSkill", kBottom, {0, 0}, {1000, kItemSlot + 30});
    s.panel = &panel;
    // The operation each button runs is the items table's.
    struct SkillContent {
        ItemId item;
        const char* name;
        const char* icon;
        void (UIGame::*click)();
        Element** button;
        Element** count;
    };
    const std::array<SkillContent, kItemCount> items = {{
        {ItemId::Paw, "ButtonPaw", "item_paw", &UIGame::OnClickButtonSkilPaw, &s.paw, &s.numPaw},
        {ItemId::Rerange, "ButtonRerange", "item_rearrange", &UIGame::OnClickButtonSkillRerange, &s.rerange,
         &s.numRerange},
        {ItemId::Bomb, "ButtonBomb", "item_bomb", &UIGame::OnClickButtonSkillBomb, &s.bomb, &s.numBomb},
        {ItemId::Rainbow, "ButtonRainBow", "item_rainbow_cat", &UIGame::OnClickButtonSkillRainBow, &s.rainbow,
         &s.numRainbow},
    }};
    float x = -375;
    for (const SkillContent& it : items) {
        Element& slot =
            ui::Picture(panel, it.name, GameSprite("item_slot"), kCentre, {x, 0}, {kItemSlot, kItemSlot});
        auto click = it.click;
        ui::MakeButton(slot, std::string(Item(it.item).button), [game, click] { (game->*click)(); });
        ui::Picture(slot, "Icon", GameSprite(it.icon), kCentre, {0, 4}, {132, 132});
        Element& badge = ui::Picture(slot, "Badge", GameSprite("badge"), kCentre, {66, 66}, {76, 76});
        *it.count = &ui::Label(badge, "Count",
                               {.text = "0",
                                .fontSize = 38,
                                .pos = {0, 0},
                                .size = {76, 50},
                                .color = Color::White(),
                                .outline = 3});
        *it.button = &slot;
        x += 250;
    }
    s.markers = &ui::Node(panel, "SkillEffects", kCentre, {0, 0}, {0, 0});
    return s;
}

// A panel: a dimmer over the whole screen whose first child is the card.
Element& BuildPausePanel(Element& root, UIGame* game) {
    Element& panel = ui::Stretched(root, "Pause");
    panel.AddImage(&GameSprite("dimmer")).color.a = 0;
    // The end panels' card size: one raster serves them all.
    Element& card = ui::Picture(panel, "Card", GameSprite("panel"), kCentre, {0, 2500}, {760, 950});
    ui::Title(card, TrNoop("PAUSED"), {0, 300}, {640, 110});
    ui::PillButton(card, "ButtonResume",
                   {.sprite = &GameSprite("button_green"),
                    .pos = {0, 95},
                    .size = {480, 160},
                    .operation = "OnClickUnPauseGame",
                    .onClick = [game] { game->OnClickUnPauseGame(); },
                    .caption = Tr("RESUME"),
                    .fontSize = 56,
                    .captionBox = {420, 80}});
    ui::PillButton(card, "ButtonMainMenu",
                   {.sprite = &GameSprite("button_orange"),
                    .pos = {0, -95},
                    .size = {480, 160},
                    .operation = "OnClickButtonMainMenu",
                    .onClick = [game] { game->OnClickButtonMainMenu(); },
                    .caption = Tr("MAIN MENU"),
                    .fontSize = 50,
                    .captionBox = {420, 80}});
    // The comfort settings, reachable in the middle of a game.
    Element& settings = ui::PillButton(card, "ButtonSettings",
                                       {.sprite = &GameSprite("button_blue"),
                                        .pos = {0, -280},
                                        .size = {480, 160},
                                        .operation = "OnClickOpenSettings",
                                        .onClick = &SettingsPanel::Open,
                                        .caption = Tr("SETTINGS"),
                                        .fontSize = 48,
                                        .captionAt = {45, 4},
                                        .captionBox = {300, 80}});
    ui::Picture(settings, "Icon", GameSprite("icon_settings"), kCentre, {-165, 6}, {112, 112});
    panel.AddComponent<Shake>().PosShake = &card;  // the card wobbles in each time the panel opens
    panel.SetActive(false);
    return panel;
}

Talk& BuildPraise(Element& layer) {
    Talk& talk = layer.AddComponent<Talk>();
    struct Banner {
        Praise praise;
        Element* Talk::*field;
    };
    const Banner banners[] = {
        {Praise::Cool, &Talk::Cool},
        {Praise::Excellent, &Talk::Excellent},
        {Praise::Good, &Talk::Good},
        {Praise::Wow, &Talk::Wow},
    };
    for (const Banner& b : banners) {
        const std::string art = "praise_" + std::string(PraiseName(b.praise));
        Element& e = ui::Picture(layer, "Praise" + std::string(PraiseName(b.praise)), GameSprite(art),
                                 kCentre, {0, 0}, {680, 212});
        // The word is a picture too: a banner that pops in scaling draws from one raster.
        const float aspect = art::LetteringAspect(art::PraiseText(b.praise));
        const float height = std::min(120.0f, 560.0f / aspect);
        Element& word =
            ui::Picture(e, "Word", GameSprite(art + "_word"), kCentre, {0, 14}, {height * aspect, height});
        ui::LetteringWords(word, art::PraiseText(b.praise), {560, height});
        e.localScale = {0, 0, 0};
        talk.*b.field = &e;
    }
    // Screen-wide: thrown from the banner as the largest groups' banner lands.
    Element& sparkle = ui::Node(layer, "PraiseSparkle", kCentre, {0, 0}, {0, 0});
    ParticleEffect& p = sparkle.AddComponent<ParticleEffect>();
    p.sprite = &GameSprite("particle_star");
    p.burstCount = ParticleEffect::kMaxParticles;
    p.speed = 1500;
    p.lifetime = 0.9f;
    p.size = 48;
    p.gravity = -700;
    p.material = Color::Rgb(0xfff2a8);
    talk.sparkle = &p;
    return talk;
}

// What is said over the board: the level's goal as it drops in, the clock
// running out, and how to play on the first level. None takes a tap.
void BuildCallouts(Element& root, UIGame& game, float boardY) {
    Element& layer = ui::Node(root, "Callouts", kTop, {0, boardY}, {0, 0});
    Element& intro = ui::Picture(layer, "LevelIntro", GameSprite("plate"), kCentre, {0, 0}, {860, 150});
    game.txtLevelIntro = &ui::Label(
        intro, "Text", {.text = Tr("LEVEL %d", 1), .fontSize = 58, .pos = {0, 0}, .size = {780, 80}});
    intro.SetActive(false);
    game.levelIntro = &intro;

    const std::string_view timesUp = "TIME'S UP!";
    const float aspect = art::LetteringAspect(timesUp);
    Element& up = ui::Picture(layer, "TimesUp", GameSprite(SpriteLibrary::WordName(timesUp)), kCentre, {0, 0},
                              {760, 760 / aspect});
    up.SetActive(false);
    game.timesUp = &up;
}

// How to play, in the HUD's row that the time bar takes in time mode, so it
// never hides a cat.
void BuildFirstHint(Element& hud, UIGame& game) {
    Element& hint = ui::Picture(hud, "FirstHint", GameSprite("plate"), kTop, {0, -385}, {640, 76});
    ui::Label(hint, "Text",
              {.text = Tr("Tap 2+ touching cats of one colour!"),
               .fontSize = 34,
               .pos = {0, 0},
               .size = {580, 46}});
    hint.SetActive(false);
    game.firstHint = &hint;
    // The daily board's note sits in the same row: the daily has no clock and no first-level hint.
    Element& note = ui::Picture(hud, "DailyNote", GameSprite("plate"), kTop, {0, -385}, {760, 76});
    ui::Label(note, "Text", {.text = "", .fontSize = 32, .size = {700, 46}});
    note.SetActive(false);
    game.dailyNote = &note;
}

// The gentle hint's glows over the board, one for each cell, a little larger than a cat.
void BuildBoardHint(Element& map, float catSize) {
    Element& layer = ui::Node(map, "Hint", kCentre, {0, 0}, {0, 0});
    BoardHint& hint = layer.AddComponent<BoardHint>();
    const float side = catSize * 1.12f;
    for (int i = 0; i < kCells; ++i) {
        Element& glow = ui::Picture(layer, "Glow", GameSprite("hint_glow"), kCentre, {0, 0}, {side, side});
        glow.SetActive(false);
        hint.glows.push_back(&glow);
    }
}

}  // namespace

void BuildGameScreen(Engine& engine, Element& root) {
    // Start-up pieces the game screen relies on; each keeps a single live copy.
    Element& system = root.CreateChild("System");
    system.AddComponent<DataPrefabs>();
    system.AddComponent<Data>();
    system.AddComponent<SaveLoadControll>();
    BuildAudiomanager(system, GameSounds(), GameMusic());
    FixScreen& fix = system.AddComponent<FixScreen>();
    SetLayouts(fix, engine.ScreenWidth(), engine.ScreenHeight());
    BuildPools(root);
    system.AddComponent<CatPalette>();

    const DistanceCat& d = fix.CatMapFor(engine.ScreenWidth(), engine.ScreenHeight());

    Element& background = ui::Stretched(root, "Background");
    background.AddImage(&GameSprite("background_game")).raycastTarget = false;

    // The board controller comes before the screen: the screen registers on its hooks when it wakes.
    Element& controller = root.CreateChild("Board");
    CreatMap& board = controller.AddComponent<CreatMap>();
    Element& screen = root.CreateChild("GameUI");
    UIGame& ui = screen.AddComponent<UIGame>();
    UIGame* game = &ui;
    // Reports the best scores when the player leaves for the home screen.
    GooglePlayLeaderboad& boards = system.AddComponent<GooglePlayLeaderboad>();
    const HomeServices& services = CurrentHomeServices();
    boards.services = services.gameServices;
    boards.scoreLeaderboardId = services.scoreLeaderboardId;
    boards.timeLeaderboardId = services.timeLeaderboardId;
    boards.loadAtStart = false;
    ui.leaderboards = &boards;

    Hud hud = BuildHud(root, game);

    // The board container: its origin is kMapLift above the top edge and on the
    // left column, so the drop-in falls straight down from off screen.
    Element& map = ui::Node(root, "Map", kTop, {-4.5f * d.DirX, kMapLift}, {0, 0});
    const float side = 10 * d.DirX / (1 - 2 * art::kBoardTrayInset);
    Vec2 boardCentre = d.DistanceScreen + Vec2(4.5f * d.DirX, -4.5f * d.DirY);
    Element& tray = map.CreateChild("Tray");
    tray.sizeDelta = {side, side};
    tray.AddImage(&GameSprite("board_tray")).raycastTarget = false;
    tray.SetLocalPosition(Vec3(boardCentre, 0));
    map.AddComponent<MapTouch>();
    BuildBoardHint(map, d.CatSize);
    BuildBoardInput(root);

    Element& praise = ui::Node(root, "Praise", kTop, {0, kMapLift + boardCentre.y + 2.5f * d.DirY}, {0, 0});
    Element& scores = ui::Stretched(root, "ScoreLayer");
    Skills skills = BuildSkills(root, game);
    Element& pause = BuildPausePanel(root, game);
    BuildEndPanels(root, ui);
    BuildSettingsPanel(root, -110);

    Talk& talk = BuildPraise(praise);
    BuildCallouts(root, ui, kMapLift + boardCentre.y);
    BuildFirstHint(*root.Find("Hud"), ui);

    board.Row = 10;
    board.Col = 10;
    board.Map = &map;
    board.posParentScore = &scores;
    board.talk = &talk;

    board.uIGame = &ui;
    ui.imgSound = hud.sound;
    ui.spActiveSound = &GameSprite("icon_sound_on");
    ui.spMuteSound = &GameSprite("icon_sound_off");
    ui.stage = hud.stage;
    ui.Coin = hud.coin;
    ui.HighScore = hud.best;
    ui.Goal = hud.goal;
    ui.Score = hud.score;
    ui.numSkillPaw = skills.numPaw;
    ui.numSkillRerange = skills.numRerange;
    ui.numSkillBomb = skills.numBomb;
    ui.numSkillRainBow = skills.numRainbow;
    ui.TimeMode = hud.timeMode;
    ui.goalBar = hud.goalBar;
    ui.timeLeft = hud.timeLeft;
    ui.loadTimeCoown = hud.timeFill;
    ui.PanelSkill = skills.panel;
    ui.Pause = &pause;
    ui.PosBtnBomb = skills.bomb;
    ui.PosBtnPaw = skills.paw;
    ui.PosBtnExchange = skills.rerange;
    ui.PosBtnCatRainBow = skills.rainbow;
    BuildItemsContent(root, ui);
    ui.ParentSkillEffect = skills.markers;
    // A pause that comes by itself (the window left the player's sight) may come
    // over any panel; the player must see why everything stands still.
    pause.SetAsLastSibling();
}

}  // namespace wp
