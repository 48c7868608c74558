#pragma once
// The engine's key-value preference store: strings, integers and floats by key, kept in one file
// in Paths::configPath().

#include <string>

namespace engine {

/// Values live in memory from the first access and reach the disk only through `save()`, which
/// replaces the file atomically (a crash leaves the old or the new store, never a torn one). A
/// missing file is an empty store; a corrupt one is logged and treated as empty. A file that is
/// there but cannot be read (no permission, not a regular file, too large) is logged, the store
/// runs on values in memory, and `save()` never replaces that file in this run. Stale temporary
/// files of interrupted saves are removed when the file is first read. Thread-safe.
/// Reading a key as another type than it was stored with gives the fallback.
struct PreferenceStore {
    static bool hasKey(const std::string& key);
    static std::string getString(const std::string& key, const std::string& fallback = "");
    static int getInt(const std::string& key, int fallback = 0);
    static float getFloat(const std::string& key, float fallback = 0.f);
    static void setString(const std::string& key, const std::string& value);
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void deleteKey(const std::string& key);
    static void deleteAll();

    /// Writes every value to the store file. False (with the reason logged) when it cannot;
    /// the values stay in memory and the next save tries again.
    static bool save();
    /// Why the store file could not be read; empty when it was read or is absent.
    static std::string readError();
    /// Forgets the values in memory; the next access reads the file again. The store also
    /// re-reads by itself when Paths::configPath() has changed since it was read.
    static void reload();
    /// The store file: Paths::configPath() + "/preferences.json".
    static std::string filePath();
};

}  // namespace engine
