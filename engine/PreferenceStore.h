#pragma once

#include <string_view>

namespace wp {

// Where preferences really live (SQLite on the desktop); installed by the app.
class PreferenceBackend {
public:
    virtual ~PreferenceBackend() = default;
    virtual bool HasKey(std::string_view key) = 0;
    virtual int GetInt(std::string_view key) = 0;  // 0 for a key never written
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteAll() = 0;
    virtual void Commit() = 0;  // make the writes so far durable
};

// The persistent key-to-integer store the whole game reads and writes.
class PreferenceStore {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);
    // Adds to a counter, stopping at the ends of int rather than wrapping;
    // gives the new value.
    static int AddInt(std::string_view key, int delta);
    static void DeleteAll();
    static void Commit();
    static void Install(PreferenceBackend* backend);
    static PreferenceBackend* Backend();
};

}  // namespace wp
