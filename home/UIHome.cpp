/*
 * Answers the home screen's buttons: choices go to the preference store, and the game screen is
 * loaded once they are written. Awake sets the starting state, and the later steps begin with a
 * click. Leaderboard rows are copied from the static lists of GooglePlayLeaderboad when the rank
 * panel opens, so they show what had been loaded by then. The rank panel fades and slides with
 * tweens, while the wheel panel uses an Animator and a timed routine.
 */
#include "home/UIHome.h"

#include <array>
#include <tuple>

#include "ads/APIHelper.h"
#include "ads/DeviceInfo.h"
#include "audio/Audiomanager.h"
#include "board/FixScreen.h"
#include "board/PlayerStats.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Translations.h"
#include "home/DailyBoard.h"
#include "home/ExternalLink.h"
#include "home/GooglePlayLeaderboad.h"
#include "home/RankItem.h"
#include "persistence/DailyPlay.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

constexpr float kTabTime = 0.15f;
constexpr float kPanelTime = 0.25f;
constexpr float kPanelOpacity = 0.9f;
constexpr float kCloseSpinWait = 0.75f;

void Set(std::string_view key, int value) {
    PreferenceStore::SetInt(key, value);
}

// The player's own row names them; the words around the name are the language's.
std::string MarkedMine(const std::string& name) {
    // Filled in by hand, not by a format call, so a % in a player's name stays plain text. The
    // untranslated text turns "Ann" into "Ann (YOU)"; a translation without %s is shown as it
    // stands, without the name.
    std::string text = Tr("%s (YOU)");
    const std::size_t at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, name);
}

}  // namespace

void UIHome::Awake() {
    DailyPlay::inPlay = false;  // the home screen's own buttons play the game's modes
    if (APIHelper::Instance) APIHelper::Instance->HideBanner();
    if (panelSpin) panelSpin->SetActive(false);
    CheckRenderSoundButton();
    SetModeState(true, false);
    Audiomanager::PlayClipSoundBackground();
    if (ScreenTxt && ScreenTxt->GetText())
        ScreenTxt->GetText()->text =
            std::to_string(GetEngine().ScreenWidth()) + " " + std::to_string(GetEngine().ScreenHeight());
    FitLayout();
    SelectTab(Tab::Score);
}

// Only the heights come from the layout record. PosTileCat is required, because its x is given to
// the other three; any of those may be missing.
void UIHome::FitLayout() {
    if (!FixScreen::Instance) {
        Log::Error("Home screen: no layout records; the panels keep their places");
        return;
    }
    if (!PosTileCat) return;
    const DistanceCat& d = FixScreen::Instance->CatMap();
    // All four share the title's horizontal place.
    const float x = PosTileCat->AnchoredPosition().x;
    const std::array<std::pair<Element*, float>, 4> places = {{
        {PosTileCat, d.posTileCatUIHome},
        {PosPanelBottom, d.posPanelBottomUIHome},
        {posTileCatBottom, d.posTileCatBottom},
        {posPaneButtonGamePlay, d.posCatButtonPlayGame},
    }};
    for (auto [e, y] : places)
        if (e) e->SetAnchoredPosition({x, y});
}

void UIHome::CheckRenderSoundButton() {
    Audiomanager::CheckSourceAudio();
    // SOUND works as a mute flag: nonzero means muted. The icon shows the present state, not what
    // a click would do.
    ShowSoundIcon(PreferenceStore::GetInt(StringData::SOUND) != 0 ? spMuteSound : spActiveSound);
}

void UIHome::ShowSoundIcon(const Sprite* sprite) {
    if (imgSound && imgSound->GetImage()) imgSound->GetImage()->sprite = sprite;
}

void UIHome::OnClickButtonSound() {
    Audiomanager::PlayClickButtonSoundClick();
    if (PreferenceStore::GetInt(StringData::SOUND) != 0) {
        Set(StringData::SOUND, 0);
        ShowSoundIcon(spActiveSound);
    } else {
        Set(StringData::SOUND, 1);
        ShowSoundIcon(spMuteSound);
    }
    Audiomanager::CheckSourceAudio();
}

// MODE is not touched, so the choice last stored by the mode buttons carries over. All values are
// written before LoadScreen, so the next screen finds the complete set.
void UIHome::OnClickNewGameButton() {
    Set(StringData::NEXT, 0);
    Audiomanager::PlayClickButtonSoundClick();
    // The saved boards stay: with CONTINUE at 0 the game screen deals a new board.
    Set(StringData::CONTINUE, 0);
    Set(StringData::CURRENT, 0);
    Set(StringData::SCOREUSE, 0);
    Set(StringData::SCOREUSETIME, 0);
    PlayerStats::GameStarted();
    GetEngine().LoadScreen(kGameScreen);
}

void UIHome::OnClickContinueButton() {
    // Both saved boards exist from the first start-up on, so there is nothing to check.
    Set(StringData::CONTINUE, 1);
    GetEngine().LoadScreen(kGameScreen);
}

void UIHome::OnClickButtonDaily() {
    Audiomanager::PlayClickButtonSoundClick();
    if (DailyBoard::Start()) GetEngine().LoadScreen(kGameScreen);
}

// Three combinations are used: IDLE alone at start-up, OPEN alone while the selector is open, and
// neither once a mode is picked. Both flags are set each time, so none is left over from the state
// before.
void UIHome::SetModeState(bool idle, bool open) {
    if (!animMode) return;
    animMode->SetBool("IDLE", idle);
    animMode->SetBool("OPEN", open);
}

void UIHome::OnClickButtonMode() {
    Audiomanager::PlayClickButtonSoundClick();
    SetModeState(false, true);
}

void UIHome::OnClickButtonModeScore() {
    Audiomanager::PlayClickButtonSoundClick();
    SetModeState(false, false);
    Set(StringData::MODE, 0);
}

void UIHome::OnClickButtonModeTime() {
    Audiomanager::PlayClickButtonSoundClick();
    SetModeState(false, false);
    Set(StringData::MODE, 1);
}

void UIHome::OnClickButtonSpin() {
    Audiomanager::PlayClickButtonSoundClick();
    if (panelSpin) panelSpin->SetActive(true);
    if (animWheel) animWheel->SetBool("OPEN", true);
}

void UIHome::OnClickCloseButtonSpin() {
    Audiomanager::PlayClickButtonSoundClick();
    if (animWheel) animWheel->SetBool("OPEN", false);
    // The panel stays active while the wheel closes; switching it off here would cut the animation
    // short.
    StartRoutine(CloseSpin());
}

Routine UIHome::CloseSpin() {
    // Long enough for the closing animation to play out.
    co_await Seconds(kCloseSpinWait);
    if (panelSpin) panelSpin->SetActive(false);
}

// The rows are filled before the panel appears, and again on each opening, because a load may have
// finished since the last one. The note is refreshed for the same reason, even when the tab has
// not changed.
void UIHome::OnClickButtonRank() {
    Audiomanager::PlayClickButtonSoundClick();
    LoadCustomLeaderBoardScore();
    LoadCustomLeaderBoardTime();
    LoadDailyBests();
    ShowOfflineNote();
    if (panelRank) AnimationOpenPanel(*panelRank);
}

void UIHome::ShowOfflineNote() {
    if (!txtOffline) return;
    // The score list's flag counts when that list shows, otherwise the time list's. A missing
    // score panel counts as showing. With the daily tab open both are false, so the note is
    // hidden: those bests come from DailyPlay, not from a leaderboard load.
    const bool score = !PanelRankScore || PanelRankScore->ActiveSelf();
    const bool time = PanelRankTime && PanelRankTime->ActiveSelf();
    txtOffline->SetActive(score ? GooglePlayLeaderboad::offlineScore
                                : time && GooglePlayLeaderboad::offlineTime);
}

void UIHome::OnClickCloseRank() {
    Audiomanager::PlayClickButtonSoundClick();
    if (panelRank) AnimationClosePanel(*panelRank);
}

void UIHome::SelectTab(Tab tab) {
    const std::array<std::tuple<Element*, Element*, Tab>, 3> tabs = {{
        {btnRankScore, PanelRankScore, Tab::Score},
        {btnRankTime, PanelRankTime, Tab::Time},
        {btnRankDaily, PanelRankDaily, Tab::Daily},
    }};
    for (auto [button, list, which] : tabs) {
        if (list) list->SetActive(which == tab);
        if (button)
            GetEngine()
                .Tweens()
                .AnchorMoveY(*button, which == tab ? kTabSelectedY : kTabOtherY, kTabTime)
                .SetEase(Ease::OutCirc);
    }
    // Must follow the loop, since the note depends on which list is now active.
    ShowOfflineNote();
}

void UIHome::OnClickButtonRankScore() {
    SelectTab(Tab::Score);
}

void UIHome::OnClickButtonRankTime() {
    SelectTab(Tab::Time);
}

void UIHome::OnClickButtonRankDaily() {
    SelectTab(Tab::Daily);
}

std::string UIHome::StoreLink(const std::string& packageId) {
    // The identifier comes from settings: escape it so it can only ever be the query's value.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string link = "market://details?id=";
    // Read as unsigned char: a byte above 127 in a signed char would be negative, and c >> 4 would
    // index before kHex. '&' is 0x26, so it becomes %26, from kHex[2] and kHex[6].
    for (unsigned char c : packageId) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-' || c == '~';
        if (plain) {
            link += static_cast<char>(c);
        } else {
            link += '%';
            link += kHex[c >> 4];
            link += kHex[c & 15];
        }
    }
    return link;
}

void UIHome::OnClickButtonRate() {
    // A device wired by the scene wins over the ads helper's, and the helper itself may be absent.
    DeviceInfo* info = device ? device : (APIHelper::Instance ? APIHelper::Instance->device : nullptr);
    if (!info) {
        Log::Error("Rate: no device information, so no package identifier for the store link");
        return;
    }
    ExternalLink* link = ExternalLink::Current();
    if (!link) {
        Log::Error("Rate: this platform cannot open links");
        return;
    }
    const std::string url = StoreLink(info->PackageName());
    if (!link->Open(url)) Log::Error("Rate: could not open " + url);
}

void UIHome::AnimationOpenPanel(Element& panel) {
    panel.SetActive(true);
    GetEngine().Tweens().Fade(panel, kPanelOpacity, kPanelTime).SetEase(Ease::OutCirc);
    // The first child is the part that slides: it moves to 0 from kPanelHiddenY, where
    // AnimationClosePanel left it. A panel without children only fades.
    if (!panel.Children().empty())
        GetEngine().Tweens().AnchorMoveY(*panel.Children().front(), 0, kPanelTime).SetEase(Ease::OutCirc);
}

void UIHome::AnimationClosePanel(Element& panel) {
    GetEngine().Tweens().Fade(panel, 0, kPanelTime).SetEase(Ease::OutCirc);
    Element* p = &panel;
    // Normally the end of the slide switches the panel off. With no child to slide, that is done
    // at once and the fade is not waited for.
    if (panel.Children().empty()) {
        panel.SetActive(false);
        return;
    }
    GetEngine()
        .Tweens()
        .AnchorMoveY(*panel.Children().front(), kPanelHiddenY, kPanelTime)
        .SetEase(Ease::OutCirc)
        .OnComplete([p] { p->SetActive(false); });
}

// Pairs row i with entry i. With 10 rows and 3 entries, rows 3 to 9 are hidden; entries beyond the
// last row are not shown. A null row still uses up its index, so its entry is skipped, not moved
// down.
void UIHome::FillRows(const std::vector<RankItem*>& rows, const std::vector<PlayGameLeaderboardData>& leaders,
                      const std::string& me) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RankItem* row = rows[i];
        if (!row) continue;
        if (i >= leaders.size()) {
            row->GetElement().SetActive(false);
            continue;
        }
        const PlayGameLeaderboardData& entry = leaders[i];
        row->GetElement().SetActive(true);
        // An empty id is no one's: a player who is not signed in owns no row.
        const bool mine = !me.empty() && entry.user_id == me;
        row->GetRankItem(entry.rank, entry.score, mine ? MarkedMine(entry.username) : entry.username,
                         entry.profile);
    }
}

void UIHome::LoadCustomLeaderBoardScore() {
    // Without an instance the static list is still shown, but no row is marked as the player's.
    const std::string me =
        GooglePlayLeaderboad::Instance ? GooglePlayLeaderboad::Instance->IdUse() : std::string();
    FillRows(rankScore, GooglePlayLeaderboad::leadersScore, me);
}

void UIHome::LoadCustomLeaderBoardTime() {
    const std::string me =
        GooglePlayLeaderboad::Instance ? GooglePlayLeaderboad::Instance->IdUse() : std::string();
    FillRows(rankTime, GooglePlayLeaderboad::leadersTime, me);
}

void UIHome::LoadDailyBests() {
    std::vector<PlayGameLeaderboardData> days;
    for (const DailyPlay::DayBest& d : DailyPlay::Bests()) {
        // Days without a score are dropped before numbering, so the ranks run 1, 2, 3 without
        // gaps, in the order Bests gives and not by score.
        if (d.best <= 0) continue;
        const std::string digits = std::to_string(d.date);
        // 20240305 is cut after the fourth and sixth digits into 2024-03-05; a date of another
        // length is shown as plain digits.
        const std::string shown =
            digits.size() == 8 ? digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2)
                               : digits;
        days.push_back({"", d.best, static_cast<int>(days.size()) + 1, shown, nullptr});
    }
    // No id is passed, so no row gets the player's mark; the names here are dates.
    FillRows(rankDaily, days, {});
}

}  // namespace wp
