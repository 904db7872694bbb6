#include "engine/PreferenceStore.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wp {

namespace {

// Stands in until the app installs the real store, so a key touched that early
// (or in a test with no store) behaves like a store that is never saved.
class InProcessPreferences : public PreferenceBackend {
  public:
    bool HasKey(std::string_view key) override { return values_.find(key) != values_.end(); }
    int GetInt(std::string_view key) override {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    void SetInt(std::string_view key, int value) override {
        auto it = values_.find(key);
        if (it == values_.end())
            values_.emplace(std::string(key), value);
        else
            it->second = value;
    }
    void DeleteAll() override { values_.clear(); }
    void Commit() override {}

  private:
    std::map<std::string, int, std::less<>> values_;
};

InProcessPreferences& Fallback() {
    static InProcessPreferences fallback;
    return fallback;
}

PreferenceBackend* installed = nullptr;

// Which keys the frame wrote, by hash, beside the frame before's. A handful a
// frame: a plain scan beats a set, and the reserved room keeps play off the heap.
struct Writes {
    std::vector<std::size_t> frame, before;
    bool pending = false, cleared = false;
    double lastCommit = -1e9;
    Writes() {
        frame.reserve(64);
        before.reserve(64);
    }
    void Note(std::string_view key) {
        pending = true;
        std::size_t h = std::hash<std::string_view>{}(key);
        if (std::find(frame.begin(), frame.end(), h) == frame.end()) frame.push_back(h);
    }
    bool NewKey() const {
        return std::any_of(frame.begin(), frame.end(), [&](std::size_t h) {
            return std::find(before.begin(), before.end(), h) == before.end();
        });
    }
};

Writes& Written() {
    static Writes writes;
    return writes;
}

PreferenceBackend& Current() {
    return installed ? *installed : Fallback();
}

}  // namespace

bool PreferenceStore::HasKey(std::string_view key) {
    return Current().HasKey(key);
}
int PreferenceStore::GetInt(std::string_view key) {
    return Current().GetInt(key);
}
void PreferenceStore::SetInt(std::string_view key, int value) {
    Written().Note(key);
    Current().SetInt(key, value);
}
int PreferenceStore::AddInt(std::string_view key, int delta) {
    const long long sum = static_cast<long long>(GetInt(key)) + delta;
    const int value = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    SetInt(key, value);
    return value;
}
void PreferenceStore::DeleteAll() {
    Written().pending = Written().cleared = true;
    Current().DeleteAll();
}
void PreferenceStore::Commit() {
    Written().pending = false;
    Current().Commit();
}
void PreferenceStore::EndFrame(double time, bool urgent) {
    Writes& w = Written();
    const bool runEnded = w.frame.empty();
    const bool due = time - w.lastCommit >= kCommitInterval - 1e-6;
    if (w.pending && (urgent || w.cleared || runEnded || w.NewKey() || due)) {
        Commit();
        w.lastCommit = time;
        w.cleared = false;
    }
    w.before.swap(w.frame);
    w.frame.clear();
}
// Null uninstalls; the caller keeps ownership and must uninstall before destroying it.
void PreferenceStore::Install(PreferenceBackend* backend) {
    installed = backend;
}
PreferenceBackend* PreferenceStore::Backend() {
    return installed;
}

}  // namespace wp
