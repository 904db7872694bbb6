#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace wp {

// What waits to reach the game server: reported scores and analytics events,
// kept in SQLite (a file of its own in the data folder) from the moment they
// are made until the server has acknowledged them, across offline spells and
// restarts. Also keeps the player's best per leaderboard, the offline answer.
class Outbox {
  public:
    static constexpr const char* kFileName = "outbox.sqlite3";
    static constexpr int kMaxEvents = 10000;  // kept while the server is away

    struct Score {
        std::int64_t row = 0;
        std::string leaderboard;
        std::int64_t value = 0;
        std::string submission;  // chosen here once, so a retry is counted once
    };
    struct Event {
        std::int64_t row = 0;
        double time = 0;  // unix seconds
        std::string name;
    };

    // An empty path keeps everything in memory (for this run only).
    explicit Outbox(const std::string& path);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    bool Ok() const { return db_ != nullptr; }

    // Queues a score unless the board's best already covers it (the server
    // keeps each player's best, so a lower one would change nothing).
    bool AddScore(const std::string& leaderboard, std::int64_t value);
    bool AddEvent(double unixTime, const std::string& name);

    // False once a look found nothing and nothing was added since: lets the
    // sender skip the database on idle frames.
    bool MayHaveScores() const { return scoresMaybe_; }
    bool MayHaveEvents() const { return eventsMaybe_; }

    std::optional<Score> NextScore();
    std::vector<Event> NextEvents(int limit);
    void Acknowledge(std::int64_t row);
    // Events go in order, so a batch is a range of rows.
    void AcknowledgeEvents(std::int64_t firstRow, std::int64_t lastRow);
    // Gives up on a row the server will never take (logged by the caller).
    void Drop(std::int64_t row) { Acknowledge(row); }

    std::optional<std::int64_t> Best(const std::string& leaderboard);
    // A new player on the server has none of the bests: send them again.
    void RequeueBests();

    int PendingScores();
    int PendingEvents();

  private:
    bool Exec(const char* sql);
    sqlite3* db_ = nullptr;
    bool scoresMaybe_ = true, eventsMaybe_ = true;
};

}  // namespace wp
