#pragma once

#include <cstdint>
#include <vector>

#include "engine/Routine.h"

namespace wp {

class Behaviour;

// Runs every routine in the order it was started. A routine that is stopped
// while it runs (it stopped its own component's routines) ends at its next wait.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineId Start(Behaviour* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Behaviour* owner);
    void Resume(double time, std::uint64_t frame);
    // The game time a routine next needs a frame; a condition is looked at again
    // every untilPoll seconds.
    double NextWake(double time, double untilPoll) const;
    int LiveCount() const;
    int CountFor(const Behaviour* owner) const;
    void Clear();

private:
    struct Entry {
        Routine::Handle handle;
        Behaviour* owner;
        RoutineId id;
        bool dead;
    };
    bool Ready(const Entry& e, double time, std::uint64_t frame) const;
    void Run(std::size_t index);
    bool IsRunning(Routine::Handle h) const;
    void Compact();
    std::vector<Entry> entries_;
    std::vector<Routine::Handle> running_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace wp
