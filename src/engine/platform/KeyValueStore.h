// The persistent key-value store of progress and settings: integers, floats and strings under string keys, in SQLite.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Each value keeps the type it was written with; reading it as another type yields the caller's default.
/// Every write is on disk when it returns, so a killed game loses nothing it was told was stored.
/// Only a file SQLite finds damaged (not a database, corrupt, another program's or failing its check) is renamed
/// aside (never overwritten or deleted) and a fresh store starts. Trouble that says nothing about the file (an I/O
/// error, a full disk, a read-only file or folder, a locked database) leaves it untouched: its values are read when
/// it can be read at all, writes are kept back in memory with a warning and written once the file takes them again
/// (at a later write, or Flush). If no file can be had at all the values live in memory for this run. Main thread
/// only.
class KeyValueStore {
public:
    /// Where a test makes the store fail with an SQLite result code (the seam for a full disk or I/O errors).
    enum class eFaultPoint { OpenReadWrite, Write };
    /// Makes the next `i_Times` operations at the point fail with the code (negative: every one until cleared).
    static void InjectFault(eFaultPoint i_Point, int i_SqliteCode, int i_Times = -1);
    static void ClearFaults();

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

    /// Adds to the integer under the key in one atomic statement, so another process's changes in between are
    /// never overwritten: a value absent or of another type counts as `i_Default`, the stored value and the result
    /// are kept within [i_Min, i_Max] (saturating, never wrapping). Returns the value now stored.
    std::int64_t AddInt(std::string_view i_Key, std::int64_t i_Delta, std::int64_t i_Min, std::int64_t i_Max,
                        std::int64_t i_Default = 0);
    /// Writes the values kept back by trouble; true when none are left.
    bool Flush();
    /// Why writes are kept back, for the player to see; empty while every write reaches the file.
    const std::string& Trouble() const;

    /// Changes with every write, delete, flush, open and close of this store, and is never the same for two stores
    /// of the process (nor 0): a value read at one revision still holds while the revision is unchanged, so callers
    /// may keep it in memory instead of reading it again.
    std::uint64_t Revision() const { return m_Revision; }

private:
    void Touch();
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    std::uint64_t m_Revision = 0;
};

} // namespace engine
