/*
 * Sends best and daily scores to the game-services package and loads the score and time
 * leaderboards. After sign-in, Start posts what is waiting, then takes each board through Parse,
 * ScoresLoaded, ProfilesLoaded and WaitForPictures. Unsent scores stay in the store until the
 * package says they were taken, so a failed report can be repeated. Each load carries its board's
 * generation number, and its later steps stop when a newer load has raised that number.
 */
#include "home/GooglePlayLeaderboad.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/DailyPlay.h"
#include "persistence/StringData.h"

namespace wp {

void GooglePlayLeaderboad::ForgetLeaders() {
    leadersScore.clear();
    leadersTime.clear();
    offlineScore = offlineTime = false;
    // The generations keep counting, so an answer still on its way stays recognisably old.
}

void GooglePlayLeaderboad::Awake() {
    if (!Instance) Instance = this;
}

// Only the registered object clears Instance, so a second copy going away leaves the first in
// place.
void GooglePlayLeaderboad::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GooglePlayLeaderboad::Start() {
    if (!loadAtStart) return;
    if (!services) {
        Log::Error("Leaderboards: no game services package wired");
        return;
    }
    services->InitializeInstance(gameservices::ClientConfiguration{});
    services->SetDebugLogEnabled(true);
    services->Activate();
    // The callback holds a bare this, so the weak copy of alive_ is how it learns that the object
    // is gone.
    std::weak_ptr<char> alive = alive_;
    services->Authenticate([this, alive](bool success) {
        if (!alive.lock()) return;  // the screen went away first
        if (!success) {
            Log::Info("Leaderboards: sign-in failed");
            return;
        }
        PostScore();
        PostScoreTime();
        PostDailyScore();
        ParseLeaderboardScore(scoreLeaderboardId);
        ParseLeaderboardTime(timeLeaderboardId);
    });
}

void GooglePlayLeaderboad::PostScore() {
    Report(StringData::HIGHSCORE, StringData::POSTSCORE, scoreLeaderboardId);
}

void GooglePlayLeaderboad::PostScoreTime() {
    Report(StringData::HIGHSCORETIME, StringData::POSTSCORETIME, timeLeaderboardId);
}

// A stored date of 0 means nothing is waiting. The answer clears the entry only if it still has
// the date that was sent, so a newer day's score stored meanwhile is kept.
void GooglePlayLeaderboad::PostDailyScore() {
    const int date = PreferenceStore::GetInt(DailyPlay::POSTDATE),
              value = PreferenceStore::GetInt(DailyPlay::POST);
    if (date == 0 || !services) return;
    services->ReportScore(std::int64_t{value}, DailyPlay::LeaderboardId(date), [date](bool taken) {
        if (!taken || PreferenceStore::GetInt(DailyPlay::POSTDATE) != date) return;
        PreferenceStore::SetInt(DailyPlay::POSTDATE, 0);
        PreferenceStore::SetInt(DailyPlay::POST, 0);
    });
}

void GooglePlayLeaderboad::Report(std::string_view bestKey, std::string_view pendingKey,
                                  const std::string& id) {
    // A best score only grows: sending the highest one waiting covers every earlier report.
    const int value = std::max(PreferenceStore::GetInt(bestKey), PreferenceStore::GetInt(pendingKey));
    // With a best of 500 and 700 still waiting, 700 is stored and sent. Storing comes before the
    // services check, so a score also waits when no package is wired.
    if (value > 0) PreferenceStore::SetInt(pendingKey, value);
    if (!services) return;
    // The answer may come after this screen is gone; it only touches the store.
    services->ReportScore(std::int64_t{value}, id, [pendingKey, value](bool taken) {
        if (taken && PreferenceStore::GetInt(pendingKey) <= value) PreferenceStore::SetInt(pendingKey, 0);
    });
}

void GooglePlayLeaderboad::ParseLeaderboardScore(std::string IdLeaderBoard) {
    Parse(kScore, std::move(IdLeaderBoard));
}

void GooglePlayLeaderboad::ParseLeaderboardTime(std::string IdLeaderBoard) {
    Parse(kTime, std::move(IdLeaderBoard));
}

std::string GooglePlayLeaderboad::IdUse() const {
    return services ? services->LocalUserId() : std::string();
}

// Null entries are passed over, and if an id occurs twice the last one wins; null when there is no
// match.
std::shared_ptr<const gameservices::UserProfile> GooglePlayLeaderboad::FindUser(
    const gameservices::Profiles& users, const std::string& userId) {
    std::shared_ptr<const gameservices::UserProfile> found;
    for (const auto& u : users)
        if (u && u->Id() == userId) found = u;
    return found;
}

void GooglePlayLeaderboad::Parse(Board board, std::string id) {
    Leaders(board).clear();
    Offline(board) = false;
    profiles_[board].clear();
    // Raised even without services, so an older load still under way is cut off: its answers carry
    // 1 while the board is now at 2.
    std::uint64_t generation = ++generation_[board];
    if (!services) return;
    Query(board) = services->CreateLeaderboard(id);
    std::weak_ptr<char> alive = alive_;
    services->LoadScores(Query(board), [this, alive, board, generation, id](bool success) {
        // The alive test must come first, because generation_ belongs to the object that may be
        // gone.
        if (!alive.lock() || generation != generation_[board]) return;
        if (!success) {
            Log::Info("Leaderboards: loading " + id + " failed");
            return;
        }
        Offline(board) = Query(board)->offline;
        ScoresLoaded(board, generation);
    });
}

void GooglePlayLeaderboad::ScoresLoaded(Board board, std::uint64_t generation) {
    std::vector<std::string> ids;
    for (const auto& s : Query(board)->scores) ids.push_back(s.userID);
    std::weak_ptr<char> alive = alive_;
    services->LoadUsers(std::move(ids), [this, alive, board, generation](gameservices::Profiles users) {
        if (!alive.lock() || generation != generation_[board]) return;
        ProfilesLoaded(board, generation, std::move(users));
    });
}

void GooglePlayLeaderboad::ProfilesLoaded(Board board, std::uint64_t generation,
                                          gameservices::Profiles users) {
    // Rows keep the order of the scores and show up before their pictures; a score without a
    // matching profile gets an empty name.
    auto& list = Leaders(board);
    for (const auto& s : Query(board)->scores) {
        auto user = FindUser(users, s.userID);
        list.emplace_back(s.userID, s.value, s.rank, user ? user->UserName() : std::string(), nullptr);
    }
    profiles_[board] = std::move(users);
    StartRoutine(WaitForPictures(board, generation));
}

// True for an empty list, so a board without profiles does not wait.
bool GooglePlayLeaderboad::AllPicturesArrived(Board board) const {
    for (const auto& u : profiles_[board])
        if (!u || !u->GetImage()) return false;
    return true;
}

Routine GooglePlayLeaderboad::WaitForPictures(Board board, std::uint64_t generation) {
    // The generation is part of the condition so that a replaced load stops waiting for its
    // pictures. Otherwise they are filled in together, once the last has arrived.
    co_await Until(
        [this, board, generation] { return generation != generation_[board] || AllPicturesArrived(board); });
    if (generation != generation_[board]) co_return;  // a newer load owns the list now
    auto& list = Leaders(board);
    const auto& users = profiles_[board];
    // Pictures go by position: the package answers in the order of the ids asked for.
    for (std::size_t i = 0; i < users.size() && i < list.size(); ++i)
        list[i].profile = std::make_shared<const Sprite>(*users[i]->GetImage());
}

}  // namespace wp
