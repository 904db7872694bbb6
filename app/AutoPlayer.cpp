#include "app/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/KeyShortcuts.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/Items.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

// A reward offer: the video button, and the button that declines it.
struct Offer {
    std::string_view watch, skip;
};
constexpr std::array<Offer, 3> kOffers = {{
    {"OnClickRewardCoin", "OnClickSkipRewardCoin"},    // a won level's coins, doubled by a video
    {"OnClickRewardScore", "OnClickSkipRewardScore"},  // the revive offer
    {"OnClickClaimRewardX", "OnClickClaimReward"},     // the wheel's prize, doubled by a video
}};
constexpr std::string_view kReviveOffer = "OnClickRewardScore";
constexpr float kWatchShare = 0.7f;          // how often an offer's video is taken
constexpr float kPanelSettleSeconds = 0.8f;  // a panel's open animation, before its buttons answer

// Items in the order they are tried when the board offers only small groups.
constexpr std::array<ItemId, kItemCount> kTryOrder = {ItemId::Bomb, ItemId::Rainbow, ItemId::Paw,
                                                      ItemId::Rerange};
constexpr float kItemShare = 0.5f;      // how often a poor board gets an item
constexpr float kLargestShare = 0.75f;  // how often the largest group is taken

bool Cat(const CreatMap& board, int r, int c) {
    const CatItem* cell = board.getCat(r, c);
    return cell && !cell->IsEmpty();
}

}  // namespace

void AutoPlayer::Awake() {
    if (Instance && Instance != this) return;
    Instance = this;
}

void AutoPlayer::Start() {
    rng_.seed(config.seed);
    wallStart_ = std::chrono::steady_clock::now();
    lastLevel_ = PreferenceStore::GetInt(StringData::CURRENT);
    lastAction_ = float(GetEngine().Time());
    Log::Info("Autoplay starts");
}

void AutoPlayer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AutoPlayer::Update() {
    if (done_) return;
    GetEngine().KeepAwake();  // it plays at the display's pace
    Watch();
    if (done_) return;
    float now = float(GetEngine().Time());
    if (now < nextAction_) return;
    bool acted = HandlePanels();
    if (!acted && CreatMap::Instance) acted = PlayBoard(*CreatMap::Instance);
    if (acted) {
        nextAction_ = now + config.thinkSeconds;
        lastAction_ = now;
    } else if (now - lastAction_ > config.stallSeconds) {
        Stall();
    }
}

// Nothing a finger could do for a long while: say what is in the way and stop,
// rather than play on for ever.
void AutoPlayer::Stall() {
    std::string why = "nothing to press or tap";
    if (CreatMap* board = CreatMap::Instance) {
        const std::vector<Group>& groups = Groups(*board);
        if (!groups.empty()) {
            CatItem* cell = board->getCat(groups[0].row, groups[0].col);
            Element* hit = GetEngine().HitTest(cell->GetElement().Position().XY());
            why = "the board has " + std::to_string(groups.size()) + " groups, but a tap on one lands on " +
                  (hit ? hit->name : std::string("nothing"));
        }
    }
    for (const ItemRow& l : kItems) {
        if (!*l.tutorial) continue;
        why = "the tutorial wants " + std::string(l.button);
        if (Button* b = GetEngine().FindButtonFor(l.button)) {
            Element& e = b->GetElement();
            Vec2 size = e.RectSize();
            Element* hit = GetEngine().HitTest(
                e.LocalToRoot().Apply({(0.5f - e.pivot.x) * size.x, (0.5f - e.pivot.y) * size.y}));
            if (hit && hit->GetComponentInParent<Button>() != b) why += ", which is covered by " + hit->name;
        }
    }
    auto flag = [](std::string_view name, bool on) { return on ? " " + std::string(name) : std::string(); };
    std::string state = flag("board-locked", TouchCat::touchCat) + flag("GAMEWIN", GAMEINFO::GAMEWIN) +
                        flag("GAMELOSE", GAMEINFO::GAMELOSE);
    for (const ItemRow& item : kItems) state += flag(item.name, *item.armed);
    Log::Error("Autoplay stuck after " + std::to_string(int(config.stallSeconds)) + " s: " + why +
               (state.empty() ? "" : "; state:" + state));
    stuck_ = done_ = true;
}

// A won level shows as the level index going up.
void AutoPlayer::Watch() {
    int level = PreferenceStore::GetInt(StringData::CURRENT);
    int score = PreferenceStore::GetInt(StringData::SCOREUSE);
    if (level > lastLevel_ && lastLevel_ >= 0) {
        // A level gone up after the revive video was not won: the video carried it.
        Record(revivePending_ ? Outcome::Revived : Outcome::Won, lastLevel_ + 1, std::max(lastScore_, score));
        revivePending_ = false;
    }
    lastLevel_ = level;
    lastScore_ = score;
}

std::string_view AutoPlayer::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::Revived:
            return "revived";
    }
    return "?";
}

std::string AutoPlayer::ResultLine(const LevelResult& r) {
    return "level " + std::to_string(r.level) + " " + std::string(OutcomeName(r.outcome)) + ", score " +
           std::to_string(r.score);
}

void AutoPlayer::Record(Outcome outcome, int level, int score) {
    results_.push_back({level, outcome, score, GetEngine().Time()});
    Log::Info("Autoplay: " + ResultLine(results_.back()));
    if (config.levels && int(results_.size()) >= *config.levels) done_ = true;
}

bool AutoPlayer::PressFirstOf(std::initializer_list<std::string_view> operations) {
    for (std::string_view op : operations) {
        if (Button* b = PressableButtonFor(GetEngine(), op)) {
            Log::Info("Autoplay presses " + std::string(op));
            GetEngine().ClickAt(b->GetElement());
            return true;
        }
    }
    return false;
}

bool AutoPlayer::HandlePanels() {
    // An ad's close button shows once its countdown is over; a panel left open is closed.
    if (PressFirstOf({"CloseAd", "OnClickUnPauseGame", "OnClickCloseShop", "OnClickCloseRank"})) return true;
    if (PressFirstOf({"OnClickStartWheelRotation"})) return true;

    float now = float(GetEngine().Time());
    for (const Offer& offer : kOffers) {
        // Shown counts, pressable or not: under a video's card the panel is the same showing.
        if (!GetEngine().FindButtonFor(offer.watch)) continue;
        if (!PressableButtonFor(GetEngine(), offer.watch)) return false;
        if (panelSeen_ != offer.watch) {
            panelSeen_ = std::string(offer.watch);
            panelSince_ = now;
            offerAnswered_ = false;
            return false;
        }
        // A player reads the panel once it has come in, then answers.
        if (!offerAnswered_) {
            if (now - panelSince_ < kPanelSettleSeconds) return false;
            offerAnswered_ = true;
            panelSince_ = now;
            bool watch = std::uniform_real_distribution<float>(0, 1)(rng_) < kWatchShare;
            if (watch && offer.watch == kReviveOffer) revivePending_ = true;
            return PressFirstOf({watch ? offer.watch : offer.skip});
        }
        // The video did not come (none loaded): decline instead.
        if (now - panelSince_ >= config.videoPatienceSeconds) {
            panelSince_ = now;
            return PressFirstOf({offer.skip, offer.watch});
        }
        return false;
    }
    panelSeen_.clear();
    if (PressFirstOf({"OnClickCloseButtonSpin"})) return true;

    if (PressableButtonFor(GetEngine(), "OnClickButtonContinue")) {
        // The lose panel: the game is over; a new one starts from the first level.
        // It stays pressable while it slides away, so one showing is one loss.
        if (!loseSeen_) {
            loseSeen_ = true;
            loseSince_ = now;
            revivePending_ = false;
            Record(Outcome::Lost, PreferenceStore::GetInt(StringData::CURRENT) + 1,
                   PreferenceStore::GetInt(StringData::SCOREUSE));
            if (done_) return true;
            return PressFirstOf({"OnClickButtonContinue"});
        }
        if (now - loseSince_ >= config.videoPatienceSeconds) {
            loseSince_ = now;
            return PressFirstOf({"OnClickButtonContinue"});
        }
        return false;
    }
    loseSeen_ = false;
    if (PressFirstOf({"OnClickNewGameButton"})) return true;
    for (const ItemRow& l : kItems)
        if (*l.tutorial) return PressFirstOf({l.button});
    return false;
}

// Into buffers kept from one look at the board to the next: the player's own
// taps allocate nothing, so that play measured through it is the game's alone.
const std::vector<AutoPlayer::Group>& AutoPlayer::Groups(const CreatMap& board) {
    std::vector<Group>& groups = groups_;
    std::vector<char>& seen = seen_;
    std::vector<std::pair<int, int>>& stack = stack_;
    groups.clear();
    seen.assign(std::size_t(board.Row * board.Col), 0);
    for (int r = 0; r < board.Row; ++r)
        for (int c = 0; c < board.Col; ++c) {
            if (seen[std::size_t(r * board.Col + c)] || !Cat(board, r, c)) continue;
            auto colour = board.getCat(r, c)->cat.typeCat;
            int size = 0;
            stack.assign(1, {r, c});
            seen[std::size_t(r * board.Col + c)] = 1;
            while (!stack.empty()) {
                auto [y, x] = stack.back();
                stack.pop_back();
                ++size;
                for (auto [dy, dx] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    int ny = y + dy, nx = x + dx;
                    if (ny < 0 || nx < 0 || ny >= board.Row || nx >= board.Col) continue;
                    std::size_t i = std::size_t(ny * board.Col + nx);
                    if (seen[i] || !Cat(board, ny, nx) || board.getCat(ny, nx)->cat.typeCat != colour)
                        continue;
                    seen[i] = 1;
                    stack.push_back({ny, nx});
                }
            }
            if (size >= 2) groups.push_back({r, c, size});
        }
    return groups;
}

bool AutoPlayer::TapCell(CatItem* cell) {
    if (!cell) return false;
    Vec2 at = cell->GetElement().Position().XY();
    // Only what a finger could tap: the cell itself is under that point (not a panel, not a falling
    // neighbour).
    if (GetEngine().HitTest(at) != &cell->GetElement()) return false;
    GetEngine().PointerDown(at);
    GetEngine().PointerUp(at);
    return true;
}

bool AutoPlayer::PlayBoard(CreatMap& board) {
    if (TouchCat::touchCat || AnyTutorialShowing() || GAMEINFO::GAMEWIN || GAMEINFO::GAMELOSE) return false;
    if (ArmedItem()) return AimItem(board);
    const std::vector<Group>& groups = Groups(board);
    if (groups.empty()) {
        // A rearranged board can be left without groups; its end is found at
        // the next tap, and a tap on a lone cat is a tap.
        for (int r = 0; r < board.Row; ++r)
            for (int c = 0; c < board.Col; ++c)
                if (Cat(board, r, c)) return TapCell(board.getCat(r, c));
        return false;
    }
    auto largest = std::max_element(groups.begin(), groups.end(),
                                    [](const Group& a, const Group& b) { return a.size < b.size; });
    if (largest->size <= 2 && ArmItem(board, largest->size)) return true;
    const Group* pick = &*largest;
    if (std::uniform_real_distribution<float>(0, 1)(rng_) >= kLargestShare)
        pick = &groups[std::uniform_int_distribution<std::size_t>(0, groups.size() - 1)(rng_)];
    return TapCell(board.getCat(pick->row, pick->col));
}

bool AutoPlayer::ArmItem(CreatMap&, int) {
    if (std::uniform_real_distribution<float>(0, 1)(rng_) >= kItemShare) return false;
    for (ItemId id : kTryOrder)
        if (PreferenceStore::GetInt(Item(id).stockKey) > 0 && PressFirstOf({Item(id).button})) return true;
    return false;
}

// Where an armed item does the most: the fullest 3x3 for the bomb, the
// fullest column for the paw, the commonest colour for the rainbow cat.
bool AutoPlayer::AimItem(CreatMap& board) {
    CatItem* best = nullptr;
    int bestScore = -1;
    std::array<int, 8> colourCount{};
    for (int r = 0; r < board.Row; ++r)
        for (int c = 0; c < board.Col; ++c)
            if (Cat(board, r, c))
                ++colourCount[std::size_t(board.getCat(r, c)->cat.typeCat) % colourCount.size()];
    for (int r = 0; r < board.Row; ++r)
        for (int c = 0; c < board.Col; ++c) {
            if (!Cat(board, r, c)) continue;
            int score = 0;
            if (SKILL::BOMB) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) score += Cat(board, r + dy, c + dx);
            } else if (SKILL::PAW) {
                for (int y = 0; y < board.Row; ++y) score += Cat(board, y, c);
            } else if (SKILL::RAINBOW) {
                score = colourCount[std::size_t(board.getCat(r, c)->cat.typeCat) % colourCount.size()];
            }
            if (score > bestScore) {
                bestScore = score;
                best = board.getCat(r, c);
            }
        }
    return TapCell(best);
}

std::string AutoPlayer::Report() const {
    std::string s;
    int won = 0, lost = 0, best = 0;
    for (const LevelResult& r : results_) {
        s += ResultLine(r) + "\n";
        won += r.outcome == Outcome::Won;
        lost += r.outcome == Outcome::Lost;
        best = std::max(best, r.score);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    char tail[240];
    std::snprintf(
        tail, sizeof tail,
        "%zu levels (%d won, %d revived, %d lost), best score %d, %.1f s of game time, %.2f s on the clock\n",
        results_.size(), won, int(results_.size()) - won - lost, lost, best, GetEngine().Time(), wall);
    return s + tail;
}

}  // namespace wp
