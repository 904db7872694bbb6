#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "persistence/SaveFiles.h"

namespace wp {

// Saved-board writes off the frame. WriteAtomic copies the bytes into the
// file's own slot and returns; a writer thread hands them to the files it
// wraps, which write them as they always do (temporary file, sync, rename), so
// the main loop never waits on the disk unless it asks to. A file's newer
// bytes replace its bytes still waiting: only the latest board of a file
// matters. Reads, Exists and Remove of a file first wait for its write, so
// they see what was handed over. Destruction finishes every write handed
// over; failures not taken by then go unheard, so the owner takes them first.
//
// Meant for one calling thread (the main loop). The wrapped files must take a
// read of one file while another is written (PosixSaveFiles does).
class BackgroundSaveFiles : public SaveFiles {
  public:
    explicit BackgroundSaveFiles(SaveFiles& disk);
    ~BackgroundSaveFiles() override;
    BackgroundSaveFiles(const BackgroundSaveFiles&) = delete;
    BackgroundSaveFiles& operator=(const BackgroundSaveFiles&) = delete;

    std::string DataPath() const override { return disk_.DataPath(); }
    FileRead ReadAll(const std::string& path, std::size_t maxBytes) override;
    // Always ok: the bytes are taken. A failure on the disk comes out of TakeFailures.
    FileWrite WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool Exists(const std::string& path) override;
    bool Remove(const std::string& path) override;
    void Flush() override;
    std::vector<FailedWrite> TakeFailures() override;

  private:
    struct Slot;

    Slot* Find(const std::string& path);  // with the lock held
    Slot* NextWaiting();                  // with the lock held
    void WaitFor(const std::string& path);
    void Run();

    SaveFiles& disk_;
    std::mutex mutex_;
    std::condition_variable work_;              // to the writer: bytes are waiting, or it is time to stop
    std::condition_variable done_;              // from the writer: a write has ended
    std::vector<std::unique_ptr<Slot>> slots_;  // one per file, made by its first write, kept
    std::vector<FailedWrite> failures_;
    std::size_t next_ = 0;  // where the writer looks first, so no file waits behind another
    bool stop_ = false;
    std::thread writer_;  // last: it starts once everything it uses exists
};

}  // namespace wp
