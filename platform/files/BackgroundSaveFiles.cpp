#include "platform/files/BackgroundSaveFiles.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <utility>

namespace wp {

// Two buffers per file that only ever swap, so after a file's first writes
// neither side takes anything from the heap.
struct BackgroundSaveFiles::Slot {
    explicit Slot(std::string p) : path(std::move(p)) {}
    bool Idle() const { return !waiting && !writing; }

    const std::string path;
    std::vector<std::uint8_t> next;     // the latest bytes handed over
    std::vector<std::uint8_t> current;  // the bytes the writer is writing
    bool waiting = false;               // next holds bytes the writer has not taken
    bool writing = false;
};

BackgroundSaveFiles::BackgroundSaveFiles(SaveFiles& disk) : disk_(disk), writer_([this] { Run(); }) {}

BackgroundSaveFiles::~BackgroundSaveFiles() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_one();
    writer_.join();
}

BackgroundSaveFiles::Slot* BackgroundSaveFiles::Find(const std::string& path) {
    for (auto& s : slots_)
        if (s->path == path) return s.get();
    return nullptr;
}

FileWrite BackgroundSaveFiles::WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        Slot* s = Find(path);
        if (!s) s = slots_.emplace_back(std::make_unique<Slot>(path)).get();
        s->next.assign(bytes.begin(), bytes.end());
        s->waiting = true;
    }
    work_.notify_one();
    return {true, {}};
}

void BackgroundSaveFiles::WaitFor(const std::string& path) {
    std::unique_lock lock(mutex_);
    Slot* s = Find(path);
    if (s) done_.wait(lock, [s] { return s->Idle(); });
}

FileRead BackgroundSaveFiles::ReadAll(const std::string& path, std::size_t maxBytes) {
    WaitFor(path);
    return disk_.ReadAll(path, maxBytes);
}

bool BackgroundSaveFiles::Exists(const std::string& path) {
    WaitFor(path);
    return disk_.Exists(path);
}

// After the write, or the write would bring the file back.
bool BackgroundSaveFiles::Remove(const std::string& path) {
    WaitFor(path);
    return disk_.Remove(path);
}

void BackgroundSaveFiles::Flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] {
        return std::all_of(slots_.begin(), slots_.end(), [](auto& s) { return s->Idle(); });
    });
}

std::vector<FailedWrite> BackgroundSaveFiles::TakeFailures() {
    std::vector<FailedWrite> taken;
    std::lock_guard lock(mutex_);
    taken.swap(failures_);
    return taken;
}

BackgroundSaveFiles::Slot* BackgroundSaveFiles::NextWaiting() {
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Slot& s = *slots_[(next_ + i) % n];
        if (!s.waiting) continue;
        next_ = (next_ + i + 1) % n;
        return &s;
    }
    return nullptr;
}

// Writes until told to stop and nothing is left waiting.
void BackgroundSaveFiles::Run() {
    // Woken by a save, the writer must not push the main loop off its core
    // mid-frame (that doubled a save's cost to the frame); it mostly waits on
    // the disk anyway. Where the policy is refused, the default one serves.
    sched_param normal{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
    std::unique_lock lock(mutex_);
    for (;;) {
        Slot* s = NextWaiting();
        if (!s) {
            if (stop_) return;
            work_.wait(lock);
            continue;
        }
        s->current.swap(s->next);
        s->waiting = false;
        s->writing = true;
        lock.unlock();
        FileWrite w = disk_.WriteAtomic(s->path, s->current);
        lock.lock();
        s->writing = false;
        if (!w.ok) failures_.push_back({s->path, std::move(w.error)});
        done_.notify_all();
    }
}

}  // namespace wp
