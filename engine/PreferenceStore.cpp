#include "engine/PreferenceStore.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>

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
    Current().SetInt(key, value);
}
int PreferenceStore::AddInt(std::string_view key, int delta) {
    const long long sum = static_cast<long long>(GetInt(key)) + delta;
    const int value = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    SetInt(key, value);
    return value;
}
void PreferenceStore::DeleteAll() {
    Current().DeleteAll();
}
void PreferenceStore::Commit() {
    Current().Commit();
}
// Null uninstalls; the caller keeps ownership and must uninstall before destroying it.
void PreferenceStore::Install(PreferenceBackend* backend) {
    installed = backend;
}
PreferenceBackend* PreferenceStore::Backend() {
    return installed;
}

}  // namespace wp
