/*
 * Keeps the started routines in a list and resumes those whose wait is over. Start and Resume both
 * go through Run, which drives the deepest child of a routine and climbs back to its parents as
 * children end. Running a routine can start or stop others, so entries_ may change in the middle
 * of a pass. For that reason a stopped entry is first marked dead, and entries are erased by
 * Compact only when depth_ is back to zero.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <limits>

namespace wp {

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;  // the frame pool could not give a frame
    // Ids begin at 1, which leaves 0 free to mean that nothing was started.
    RoutineId id = nextId_++;
    entries_.push_back({h, owner, id, false});
    // Runs up to the first wait before returning, so a routine that never waits may already be
    // gone when the caller gets its id.
    Run(entries_.size() - 1);
    return id;
}

bool RoutineScheduler::IsRunning(Routine::Handle h) const {
    return std::find(running_.begin(), running_.end(), h) != running_.end();
}

void RoutineScheduler::Run(std::size_t index) {
    Routine::Handle h = entries_[index].handle;
    RoutineId id = entries_[index].id;
    // entries_ may grow while a routine runs; find it again by id
    auto find = [&] { return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; }); };
    // A stack, because a running routine may start another, which then runs inside this call.
    running_.push_back(h);
    ++depth_;
    // A child that ends hands the frame back to its parent at once.
    for (Routine::Handle leaf = Routine::Innermost(h);;) {
        leaf.promise().wait = Routine::WaitKind::None;
        leaf.resume();
        if (leaf == h || !leaf.done()) break;
        // Stopped while the child ran: the parent must not go on, and destroying h below takes the
        // finished child with it.
        if (auto it = find(); it == entries_.end() || it->dead) break;
        Routine::Handle parent = h;
        while (parent.promise().child != leaf) parent = parent.promise().child;
        // Unlinked before it is destroyed, or the parent's promise would destroy the same child
        // again.
        parent.promise().child = {};
        leaf.destroy();
        leaf = parent;
    }
    --depth_;
    running_.pop_back();
    auto it = find();
    if (it == entries_.end()) return;
    if (h.done() || it->dead) {
        h.destroy();
        it->handle = {};
        it->dead = true;
    }
    if (depth_ == 0) Compact();
}

bool RoutineScheduler::Ready(const Entry& e, double time, std::uint64_t frame) const {
    const auto& p = Routine::Innermost(e.handle).promise();
    if (frame <= p.suspendFrame) return false;  // every wait lasts at least until the next frame
    switch (p.wait) {
        // The small margin absorbs rounding in the summed times, so a wake at 2.5 is not put off a
        // frame when time reads 2.4999999999.
        case Routine::WaitKind::Seconds: return time + 1e-9 >= p.wakeTime;
        case Routine::WaitKind::NextFrame: return true;
        case Routine::WaitKind::Until: return p.predicate(p.predicateState);
        case Routine::WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::Resume(double time, std::uint64_t frame) {
    ++depth_;
    // The size is read again on each turn and entries are reached by index, since Run may append
    // to entries_ and move its storage.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || !e.handle) continue;
        if (Ready(e, time, frame)) Run(i);
    }
    --depth_;
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e.id != id || e.dead) continue;
        e.dead = true;
        // Destroying a coroutine that is not suspended is undefined, so a running one is only
        // marked and Run destroys it once it has returned.
        if (!IsRunning(e.handle)) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& e : entries_) {
        if (e.owner != owner || e.dead) continue;
        e.dead = true;
        // a routine stopping its own component's routines ends at its next wait
        if (!IsRunning(e.handle)) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    // A dead entry that still has its handle belongs to a routine in the middle of running, so it
    // stays until Run clears the handle.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead && !e.handle; }),
                   entries_.end());
}

double RoutineScheduler::NextWake(double time, double untilPoll) const {
    double next = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_) {
        if (e.dead || !e.handle) continue;
        const auto& p = Routine::Innermost(e.handle).promise();
        switch (p.wait) {
            case Routine::WaitKind::Seconds:
                next = std::min(next, p.wakeTime);
                break;
            case Routine::WaitKind::Until:
                next = std::min(next, time + untilPoll);
                break;
            // A routine waiting for the next frame needs one now, and no other entry can ask for
            // an earlier time.
            default:
                return time;
        }
    }
    return next;
}

int RoutineScheduler::LiveCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

int RoutineScheduler::CountFor(const Behaviour* owner) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return !e.dead && e.owner == owner; }));
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_)
        if (e.handle && !IsRunning(e.handle)) e.handle.destroy();
    entries_.clear();
}

}  // namespace wp
