#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <vector>

#include "engine/Components.h"

namespace wp {

// The background tracks, each made when it is chosen and given back when
// another one is: a whole loop is megabytes and only one plays at a time.
// Used from the main loop only. In the background a track is made on a worker
// of its own, so no frame waits for it; otherwise at once, which keeps
// headless runs the same from run to run.
class MusicShelf {
  public:
    using Maker = std::function<AudioClip()>;
    explicit MusicShelf(std::vector<Maker> makers);
    ~MusicShelf();  // waits for any track still being made

    std::size_t Count() const { return tracks_.size(); }
    // Where track i's samples are while it is made; the address holds for the shelf's life.
    const AudioClip& Track(std::size_t i) const { return tracks_[i]; }
    void MakeInBackground(bool on) { background_ = on; }
    // In the background, a track is started only while `free` says the machine
    // has nothing heavier to make (a screen's rasters: a loop being made holds
    // megabytes, and the two together set the game's peak), or once it has
    // waited kMaxWait for that.
    void MakeWhen(std::function<bool()> free) { free_ = std::move(free); }
    static constexpr std::chrono::milliseconds kMaxWait{2000};

    // Track i is the one wanted now: every other is given back (the audio
    // device forgets it first) and i is made unless it is made or on its way.
    void Want(std::size_t i);
    // Whether track i is made, taking over a finished one. Never waits.
    bool Ready(std::size_t i);
    // Whether track i is being made, or waits to be; false once its making failed (logged).
    bool Making(std::size_t i) const;

  private:
    void Collect();
    // Starts the track that waits for its turn, when its turn has come.
    void StartWaiting();
    void Release(std::size_t i);

    struct Job {
        std::size_t index;
        std::future<AudioClip> made;
    };
    std::vector<Maker> makers_;
    std::vector<AudioClip> tracks_;
    std::vector<bool> made_;
    std::vector<Job> jobs_;
    std::optional<std::size_t> wanted_;
    std::optional<std::size_t> waiting_;  // wanted, not started: the machine was busy
    std::chrono::steady_clock::time_point waitingSince_;
    std::function<bool()> free_;
    bool background_ = false;
};

}  // namespace wp
