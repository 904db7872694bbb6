#include "content/SettingsPanel.h"

#include <algorithm>
#include <string>

#include "audio/Audiomanager.h"
#include "content/GameArt.h"
#include "content/Language.h"
#include "content/Settings.h"
#include "content/UiKit.h"
#include "content/art/Art.h"
#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Translations.h"

namespace wp {

namespace {

using ui::kCentre;

// The coin shop's card size: the game screen keeps one raster for both, and
// every hidden card's raster counts against the sprite cache's budget.
constexpr float kCardW = 880, kCardH = 1100;
constexpr float kRowStep = 128, kFirstRowY = 365;
// A row's control takes a tap anywhere across its row, thumb-high on the
// smallest phones; neighbouring rows' targets overlap a little.
constexpr float kPadH = 158;
// Everything keeps inside the card's cream face, 370 either side of its centre.
constexpr float kEdge = 370;
constexpr float kSliderW = 300, kSliderH = kSliderW / art::kTimeBarAspect, kSliderX = 60;
constexpr float kSwitchH = 96, kSwitchW = kSwitchH * art::kSwitchAspect, kSwitchX = kEdge - kSwitchW / 2;
constexpr float kHiddenY = 2500;
constexpr float kChoiceW = 420, kChoiceX = kEdge - kChoiceW / 2;

std::string Suffix(const SettingRow& row) {
    std::string s;
    bool up = true;
    for (char c : row.name) {
        if (c == '_') {
            up = true;
            continue;
        }
        s += up ? static_cast<char>(c - 'a' + 'A') : c;
        up = false;
    }
    return s;
}

// A volume slider: a press sets the value where it lands, and the knob
// follows the thumb until it lets go, so the player hears the level as it changes.
class VolumeSlider : public Behaviour {
  public:
    const SettingRow* row = nullptr;
    float width = 0;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override { Set(e); }
    void OnPointerDrag(const PointerEvent& e) override { Set(e); }
    void OnPointerUp(const PointerEvent& e) override {
        if (e.pressed == &GetElement()) Set(e);
    }

  private:
    void Set(const PointerEvent& e) {
        const Vec2 local = GetElement().LocalToRoot().Inverse().Apply(e.position);
        const float t = std::clamp(local.x / width + 0.5f, 0.0f, 1.0f);
        ChangeSetting(*row, static_cast<int>(t * 100 + 0.5f));
    }
};

void BuildSlider(SettingsPanel& panel, Element& rowNode, const SettingRow& row) {
    // The pad is the thumb-sized target; the bar and knob are drawn inside it.
    Element& pad = ui::Pad(rowNode, "Slider" + Suffix(row), kCentre, {kSliderX, 0}, {kSliderW + 60, kPadH});
    VolumeSlider& slider = pad.AddComponent<VolumeSlider>();
    slider.row = &row;
    slider.width = kSliderW;
    // Keys and the controller reach it through the focus ring, 10 % a step;
    // the slider above takes every touch first.
    Button& keys = ui::MakeButton(pad, std::string(row.operation), [] {});
    const SettingRow* r = &row;
    keys.onStep = [r](int step) {
        ChangeSetting(*r, std::clamp(SettingValue(*r, PlayerSettings::Load()) + 10 * step, 0, 100));
    };
    ui::Picture(pad, "Bar", GameSprite("time_bar_frame"), kCentre, {0, 0}, {kSliderW, kSliderH});
    Element& fill =
        ui::Picture(pad, "Fill", GameSprite("time_bar_fill"), kCentre, {0, 0}, {kSliderW, kSliderH});
    Element& knob = ui::Picture(pad, "Knob", GameSprite("knob"), kCentre, {0, 0}, {92, 92});
    Element& value =
        ui::Label(rowNode, "Value", {.text = "100%", .fontSize = 40, .pos = {kEdge - 55, 0}, .size = {110, 50}});
    value.GetText()->align = TextAlign::Right;
    panel.controls.push_back({&row, &knob, &fill, &value, kSliderW});
}

void BuildSwitch(SettingsPanel& panel, Element& rowNode, const SettingRow& row) {
    Element& pad = ui::Pad(rowNode, "Switch" + Suffix(row), kCentre, {kSwitchX, 0}, {kSwitchW + 40, kPadH});
    const SettingRow* r = &row;
    ui::MakeButton(pad, std::string(row.operation), [r] {
        Audiomanager::PlayClickButtonSoundClick();
        ChangeSetting(*r, SettingValue(*r, PlayerSettings::Load()) == 0 ? 1 : 0);
    });
    Element& track =
        ui::Picture(pad, "Track", GameSprite("switch_off"), kCentre, {0, 0}, {kSwitchW, kSwitchH});
    Element& knob = ui::Picture(pad, "Knob", GameSprite("knob"), kCentre, {0, 0}, {84, 84});
    panel.controls.push_back({&row, &knob, &track, nullptr, kSwitchW - kSwitchH});
}

// A choice: a pill naming the current value; each tap moves on to the next.
void BuildChoice(SettingsPanel& panel, Element& rowNode, const SettingRow& row) {
    Element& pad = ui::Pad(rowNode, "Choice" + Suffix(row), kCentre, {kChoiceX, 0}, {kChoiceW, kPadH});
    const SettingRow* r = &row;
    ui::MakeButton(pad, std::string(row.operation), [r] {
        Audiomanager::PlayClickButtonSoundClick();
        const int n = static_cast<int>(r->choices.size());
        ChangeSetting(*r, (SettingValue(*r, PlayerSettings::Load()) + 1) % n);
    });
    Element& pill = ui::Picture(pad, "Pill", GameSprite("button_blue"), kCentre, {0, 0}, {kChoiceW, 104});
    Element& value = ui::Label(pill, "Text",
                               {.text = "",
                                .fontSize = 36,
                                .pos = {0, 4},
                                .size = {kChoiceW - 60, 50},
                                .color = Color::White(),
                                .outline = 3});
    panel.controls.push_back({&row, nullptr, nullptr, &value, 0});
}

}  // namespace

void SettingsPanel::Awake() {
    Instance = this;
}

void SettingsPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SettingsPanel::Update() {
    if (!panel->ActiveSelf()) return;
    // The store is the truth: a script or the other screen may have changed it.
    const PlayerSettings settings = PlayerSettings::Load();
    for (Control& c : controls) {
        const int v = SettingValue(*c.row, settings);
        if (c.row->choice) {
            if (c.shown != v) c.value->GetText()->text = LanguageName(v);
            c.shown = v;
        } else if (c.row->percent) {
            const float t = static_cast<float>(v) / 100.0f;
            c.knob->SetAnchoredPosition({(t - 0.5f) * c.width, 0});
            c.track->GetImage()->fillAmount = t;
            c.value->GetText()->text = std::to_string(v) + "%";
        } else {
            c.knob->SetAnchoredPosition({(v ? 0.5f : -0.5f) * c.width, 0});
            c.track->GetImage()->sprite = &GameSprite(v ? "switch_on" : "switch_off");
        }
    }
}

void SettingsPanel::OnClickOpenSettings() {
    Audiomanager::PlayClickButtonSoundClick();
    panel->SetAsLastSibling();  // over the pause card when opened from it
    panel->SetActive(true);
    auto& tw = GetEngine().Tweens();
    tw.Kill(*panel);
    tw.Kill(*card);
    tw.Fade(*panel, 0.9f, 0.25f).SetEase(Ease::OutCirc);
    tw.AnchorMoveY(*card, shownY, 0.25f).SetEase(Ease::OutCirc);
}

void SettingsPanel::OnClickCloseSettings() {
    Audiomanager::PlayClickButtonSoundClick();
    auto& tw = GetEngine().Tweens();
    tw.Kill(*panel);
    tw.Kill(*card);
    tw.Fade(*panel, 0.0f, 0.25f).SetEase(Ease::OutCirc);
    tw.AnchorMoveY(*card, kHiddenY, 0.25f).SetEase(Ease::OutCirc).OnComplete([p = panel] {
        p->SetActive(false);
    });
}

SettingsPanel& BuildSettingsPanel(Element& root, float shownY) {
    SettingsPanel& settings = root.CreateChild("Settings").AddComponent<SettingsPanel>();
    Element& panel = ui::Stretched(root, "PanelSettings");
    panel.AddImage(&GameSprite("dimmer")).color.a = 0;
    settings.panel = &panel;
    settings.shownY = shownY;
    Element& card =
        ui::Picture(panel, "SettingsCard", GameSprite("panel"), kCentre, {0, kHiddenY}, {kCardW, kCardH});
    card.GetImage()->raycastTarget = true;
    settings.card = &card;

    // The praise banner's size: the game screen already has its raster.
    const Vec2 ribbonSize = {680, 212};
    Element& ribbon = ui::Picture(card, "Ribbon", GameSprite("praise_excellent"), kCentre,
                                  {0, kCardH / 2 - 20}, ribbonSize);
    ui::Label(ribbon, "Title",
              {.text = Tr("SETTINGS"),
               .fontSize = 56,
               .pos = {0, 14},
               .size = {ribbonSize.x * art::kRibbonWordWidth, 72},
               .color = Color::White(),
               .outline = 5});

    float y = kFirstRowY;
    for (const SettingRow& row : SettingRows()) {
        Element& rowNode = ui::Node(card, "Row" + Suffix(row), kCentre, {0, y}, {2 * kEdge, kRowStep});
        // Captions stop short of the controls; long ones shrink to fit.
        const float captionW = row.percent ? 260 : 2 * kEdge - (row.choice ? kChoiceW : kSwitchW) - 40;
        Element& caption = ui::Label(rowNode, "Caption",
                                     {.text = Tr(row.caption),
                                      .fontSize = 42,
                                      .pos = {-kEdge + captionW / 2, 0},
                                      .size = {captionW, 56}});
        caption.GetText()->align = TextAlign::Left;
        if (row.choice)
            BuildChoice(settings, rowNode, row);
        else if (row.percent)
            BuildSlider(settings, rowNode, row);
        else
            BuildSwitch(settings, rowNode, row);
        y -= kRowStep;
    }

    SettingsPanel* s = &settings;
    Element& close = ui::Picture(card, "ButtonCloseSettings", GameSprite("icon_close"), kCentre,
                                 {kCardW / 2 - 40, kCardH / 2 - 40}, {160, 160});
    ui::MakeButton(close, "OnClickCloseSettings", [s] { s->OnClickCloseSettings(); });
    panel.SetActive(false);
    return settings;
}

void SettingsPanel::Open() {
    if (Instance) Instance->OnClickOpenSettings();
}

Element& BuildSettingsButton(Element& parent, Vec2 anchor, Vec2 pos, float side) {
    Element& gear =
        ui::Picture(parent, "ButtonSettings", GameSprite("icon_settings"), anchor, pos, {side, side});
    ui::MakeButton(gear, "OnClickOpenSettings", &SettingsPanel::Open);
    return gear;
}

}  // namespace wp
