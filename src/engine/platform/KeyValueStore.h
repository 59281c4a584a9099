// The persistent key-value store of progress and settings: integers, floats and strings under string keys, in SQLite.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Each value keeps the type it was written with; reading it as another type yields the caller's default.
/// Every write is on disk when it returns, so a killed game loses nothing it was told was stored.
/// A file that cannot be opened or is damaged is renamed aside (never overwritten or deleted) and a fresh store
/// starts; if no file can be created at all the values live in memory for this run. Main thread only.
class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Opens the store file at the path, creating it and its folders as needed; true when values reach the file.
    bool Open(std::string_view i_Path);
    /// Closes the file; reads then give defaults and writes are dropped until the next Open.
    void Close();
    /// True when values go to a file, false in the in-memory fallback or when closed.
    bool IsPersistent() const;

    /// The integer under the key, or the default when absent or stored as another type.
    std::int64_t GetInt(std::string_view i_Key, std::int64_t i_Default = 0) const;
    /// Stores an integer under the key, replacing any value of any type.
    void SetInt(std::string_view i_Key, std::int64_t i_Value);
    /// The float under the key, or the default when absent or stored as another type.
    float GetFloat(std::string_view i_Key, float i_Default = 0.0f) const;
    /// Stores a float under the key, replacing any value of any type.
    void SetFloat(std::string_view i_Key, float i_Value);
    /// The string under the key, or the default when absent or stored as another type.
    std::string GetString(std::string_view i_Key, std::string_view i_Default = {}) const;
    /// Stores a string under the key, replacing any value of any type.
    void SetString(std::string_view i_Key, std::string_view i_Value);
    /// True when the key holds a value of any type.
    bool HasKey(std::string_view i_Key) const;
    /// Removes the key's value; absent keys are ignored.
    void DeleteKey(std::string_view i_Key);
    /// Removes every value.
    void DeleteAll();

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace engine
