/*
 * Keeps samples for the wanted track only, making them at once or on a worker. Want records the
 * choice and frees the others; in the background the track then passes from waiting_ to jobs_ to
 * tracks_. Ready drives those steps, so a caller has to keep polling it until the track is there.
 */
#include "audio/MusicShelf.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace wp {

MusicShelf::MusicShelf(std::vector<Maker> makers)
    : makers_(std::move(makers)), tracks_(makers_.size()), made_(makers_.size(), false) {}

MusicShelf::~MusicShelf() {
    // The workers run makers_ entries, so they must finish before the members go.
    for (Job& job : jobs_) job.made.wait();
}

void MusicShelf::Want(std::size_t i) {
    if (i >= tracks_.size()) return;
    wanted_ = i;
    for (std::size_t j = 0; j < tracks_.size(); ++j)
        if (j != i && made_[j]) Release(j);
    waiting_.reset();
    // Runs after wanted_ is set, so a finished job for an earlier choice is dropped, while one for
    // track i is kept and not made again.
    Collect();
    if (made_[i] || Making(i)) return;
    if (background_) {
        waiting_ = i;
        waitingSince_ = std::chrono::steady_clock::now();
        StartWaiting();
        return;
    }
    try {
        tracks_[i] = makers_[i]();
        made_[i] = true;
    } catch (const std::exception& e) {
        Log::Error("Cannot make music track " + std::to_string(i) + ": " + e.what());
    }
}

bool MusicShelf::Ready(std::size_t i) {
    StartWaiting();
    Collect();
    return i < made_.size() && made_[i];
}

bool MusicShelf::Making(std::size_t i) const {
    return waiting_ == i ||
           std::any_of(jobs_.begin(), jobs_.end(), [i](const Job& job) { return job.index == i; });
}

void MusicShelf::StartWaiting() {
    if (!waiting_) return;
    // Without a free_ check the track starts at once; with one that keeps refusing, it starts
    // after 2000 ms.
    if (free_ && !free_() && std::chrono::steady_clock::now() - waitingSince_ < kMaxWait) return;
    const std::size_t i = *std::exchange(waiting_, std::nullopt);
    jobs_.push_back({i, std::async(std::launch::async, makers_[i])});
}

// A track finished after another was chosen is dropped here, never played.
void MusicShelf::Collect() {
    for (auto job = jobs_.begin(); job != jobs_.end();) {
        // A zero wait only asks for the state, so a running job never blocks the main loop.
        if (job->made.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++job;
            continue;
        }
        const std::size_t i = job->index;
        try {
            // Rethrows what the maker threw; the job is erased either way, which turns Making
            // false after a failure.
            AudioClip made = job->made.get();
            if (wanted_ == i && !made_[i]) {
                tracks_[i] = std::move(made);
                made_[i] = true;
            }
        } catch (const std::exception& e) {
            Log::Error("Cannot make music track " + std::to_string(i) + ": " + e.what());
        }
        job = jobs_.erase(job);
    }
}

void MusicShelf::Release(std::size_t i) {
    // The audio backend must let go of the samples before their memory is freed.
    AudioBackend::Current()->Forget(tracks_[i]);
    // Swapped out, not cleared, so the memory itself goes back.
    std::vector<short>().swap(tracks_[i].samples);
    made_[i] = false;
}

}  // namespace wp
