#include "engine/platform/KeyValueStore.h"

#include "engine/platform/PlatformLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <spdlog/fmt/fmt.h>

namespace engine {

bool StoreMemoryInstalled(); // StoreMemory.cpp

namespace {

// Marks a database as ours in its header ("GSKV"), so another program's database at our path reads as damaged.
constexpr std::int64_t kApplicationId = 0x47534B56;
constexpr std::int64_t kSchemaVersion = 1;

// The type each value was written with, kept in its row.
enum class eValueType : int { Int = 1, Float = 2, String = 3 };

enum class eOpenResult { Ready, Damaged, Unavailable };

// The outcome of one attempt at opening a store file, with the reason shown in the warning.
struct OpenAttempt {
    eOpenResult Result = eOpenResult::Ready;
    std::string Reason;
};

// Only SQLite's own verdict that the file is not a sound database is damage; every other failure (I/O, a full
// disk, permissions, read-only media, locks, memory) is trouble that leaves the file as it is.
bool IsDamage(int i_Code) {
    const int primary = i_Code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

OpenAttempt FailureOf(sqlite3* i_Db, int i_Code) {
    std::string reason = i_Db ? sqlite3_errmsg(i_Db) : sqlite3_errstr(i_Code);
    if (i_Db && sqlite3_errcode(i_Db) != i_Code) reason = sqlite3_errstr(i_Code); // an injected code
    return {IsDamage(i_Code) ? eOpenResult::Damaged : eOpenResult::Unavailable, reason};
}

// The faults a test asked for, by point: the code and how many operations are left to fail.
struct Fault {
    int Code = SQLITE_OK;
    int Times = 0;
};
Fault g_Faults[2];

int FaultAt(KeyValueStore::eFaultPoint i_Point) {
    Fault& fault = g_Faults[static_cast<int>(i_Point)];
    if (fault.Code == SQLITE_OK || fault.Times == 0) return SQLITE_OK;
    if (fault.Times > 0) --fault.Times;
    return fault.Code;
}

// A value written while the file would not take it, kept until it does; `Deleted` means the key was deleted.
struct KeptValue {
    eValueType Type = eValueType::Int;
    std::int64_t Int = 0;
    double Float = 0.0;
    std::string Text;
    bool Deleted = false;
};

// Runs a single-row query of fixed text; used only while opening.
int QueryInt(sqlite3* i_Db, const char* i_Sql, std::int64_t& o_Value) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(i_Db, i_Sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            o_Value = sqlite3_column_int64(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

int QueryText(sqlite3* i_Db, const char* i_Sql, std::string& o_Value) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(i_Db, i_Sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            o_Value = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

void BindKey(sqlite3_stmt* i_Statement, std::string_view i_Key) {
    // A view without data would bind SQL NULL; the empty key is a key like any other.
    const char* data = i_Key.data() ? i_Key.data() : "";
    sqlite3_bind_text64(i_Statement, 1, data, i_Key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames without ever replacing an existing file; false with errno set when the target exists or renaming fails.
bool RenameNoReplace(const std::string& i_From, const std::string& i_To) {
    if (renameat2(AT_FDCWD, i_From.c_str(), AT_FDCWD, i_To.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // Filesystems without the no-replace flag: a hard link refuses a taken name just the same.
    if (link(i_From.c_str(), i_To.c_str()) != 0) return false;
    unlink(i_From.c_str());
    return true;
}

// Moves the file and its journal files to a new name of their own; empty, with the error, when that was not possible.
std::string MoveAside(const std::string& i_Path, std::string& o_Error) {
    const std::string stamp = UtcStamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string aside = fmt::format("{}.damaged-{}", i_Path, stamp);
        if (attempt > 1) aside += fmt::format("-{}", attempt);
        if (!RenameNoReplace(i_Path, aside)) {
            if (errno == EEXIST) continue;
            o_Error = std::strerror(errno);
            return {};
        }
        // A log left under the old name would be replayed into the fresh store, so these must move too.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            std::error_code error;
            if (!std::filesystem::exists(std::filesystem::symlink_status(i_Path + suffix, error))) continue;
            if (!RenameNoReplace(i_Path + suffix, aside + suffix)) {
                o_Error = fmt::format("{} stays behind: {}", i_Path + suffix, std::strerror(errno));
                return {};
            }
        }
        return aside;
    }
    o_Error = "no free name";
    return {};
}

} // namespace

struct KeyValueStore::Impl {
    sqlite3* Db = nullptr;
    bool Persistent = false;
    // The file is open for reading only (read-only file or folder, or trouble opening it for writing).
    bool ReadOnly = false;
    std::string Path;
    sqlite3_stmt* Get = nullptr;
    sqlite3_stmt* Has = nullptr;
    sqlite3_stmt* Set = nullptr;
    sqlite3_stmt* Delete = nullptr;
    sqlite3_stmt* DeleteAll = nullptr;
    sqlite3_stmt* Add = nullptr;

    // Writes the file has not taken yet, by key, and whether every older value was deleted before them.
    std::map<std::string, KeptValue, std::less<>> Kept;
    bool KeptDeleteAll = false;
    std::string Trouble;
    std::chrono::steady_clock::time_point LastRetry{};

    ~Impl() {
        if (!Kept.empty() || KeptDeleteAll) Flush();
        if (!Kept.empty() || KeptDeleteAll)
            PlatformLog::Warning(
                fmt::format("Store {}: {} values of this run could not be written ({})", Path, Kept.size(), Trouble));
        CloseDb();
    }

    void Open(const std::string& i_Path) {
        // SQLite's blocks come from the store's recycled pool, installed at start-up before any SQLite call.
        (void)StoreMemoryInstalled();
        Path = i_Path;
        std::string reason = PrepareFolder(i_Path);
        if (reason.empty()) {
            std::error_code error;
            bool existed = std::filesystem::exists(std::filesystem::symlink_status(i_Path, error));
            OpenAttempt attempt = TryOpen(i_Path.c_str(), false);
            if (attempt.Result == eOpenResult::Ready) return MarkPersistent();
            CloseDb();
            reason = attempt.Reason;
            if (attempt.Result == eOpenResult::Damaged && existed) {
                std::string moveError;
                std::string aside = MoveAside(i_Path, moveError);
                if (aside.empty()) {
                    reason += "; could not move it aside: " + moveError;
                } else {
                    PlatformLog::Warning(fmt::format("Store {} is damaged ({}); moved it to {} and starting afresh",
                                                     i_Path, attempt.Reason, aside));
                    attempt = TryOpen(i_Path.c_str(), false);
                    if (attempt.Result == eOpenResult::Ready) return MarkPersistent();
                    CloseDb();
                    reason = attempt.Reason;
                }
            } else if (existed && OpenForReading(i_Path)) {
                EnterTrouble(reason);
                return;
            }
        }
        Trouble = reason;
        PlatformLog::Warning(
            fmt::format("Store {} cannot be opened ({}); values are kept in memory for this run", i_Path, reason));
        OpenAttempt memory = TryOpen(":memory:", true);
        if (memory.Result != eOpenResult::Ready) {
            CloseDb();
            PlatformLog::Warning(fmt::format("In-memory store failed too ({}); values are not kept", memory.Reason));
        }
    }

    // A sound file that cannot be written is still read, so the player keeps the progress it holds.
    // A file without a log is read as immutable, which makes no companion files: a read-only connection would make
    // a memory index with the file's read-only mode, which would keep the store read-only after its mode is set
    // back. A log with content must be read through, so then the plain read-only mode comes first.
    bool OpenForReading(const std::string& i_Path) {
        std::error_code error;
        const bool log = std::filesystem::file_size(i_Path + "-wal", error) > 0 && !error;
        const char* plain = "?mode=ro";
        const char* immutable = "?mode=ro&immutable=1";
        for (const char* query : {log ? plain : immutable, log ? immutable : plain}) {
            CloseDb();
            const std::string uri = "file:" + UriPath(i_Path) + query;
            int rc = sqlite3_open_v2(uri.c_str(), &Db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                     nullptr);
            std::int64_t applicationId = 0, version = 0;
            std::string check;
            if (rc == SQLITE_OK) rc = QueryInt(Db, "PRAGMA application_id", applicationId);
            if (rc == SQLITE_OK) rc = QueryInt(Db, "PRAGMA user_version", version);
            if (rc == SQLITE_OK && applicationId == kApplicationId && version == kSchemaVersion &&
                QueryText(Db, "PRAGMA quick_check", check) == SQLITE_OK && check == "ok" &&
                PrepareStatements() == SQLITE_OK) {
                Persistent = true;
                ReadOnly = true;
                return true;
            }
        }
        CloseDb();
        return false;
    }

    // Percent-escapes the characters a URI gives a meaning to, so the path names exactly the file.
    static std::string UriPath(const std::string& i_Path) {
        std::string out;
        for (char c : i_Path) {
            if (c == '%' || c == '?' || c == '#')
                out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
            else
                out += c;
        }
        return out;
    }

    static std::string PrepareFolder(const std::string& i_Path) {
        if (i_Path.empty()) return "no path";
        std::filesystem::path folder = std::filesystem::path(i_Path).parent_path();
        std::error_code error;
        if (!folder.empty()) std::filesystem::create_directories(folder, error);
        return error ? fmt::format("cannot create folder {}: {}", folder.string(), error.message()) : std::string();
    }

    void MarkPersistent() {
        Persistent = true;
        if (sqlite3_db_readonly(Db, "main") == 1) {
            ReadOnly = true;
            EnterTrouble("the file is read-only");
        }
    }

    // Only reads until the file is known to be ours and sound, so a damaged file is moved aside as it was found.
    OpenAttempt TryOpen(const char* i_Path, bool i_InMemory) {
        int rc = i_InMemory ? SQLITE_OK : FaultAt(KeyValueStore::eFaultPoint::OpenReadWrite);
        if (rc != SQLITE_OK) return FailureOf(nullptr, rc);
        // A read-only file is only ever opened for reading: opened for writing, SQLite would make its log files
        // with the file's read-only mode, and they would keep it read-only after its mode is set back.
        if (!i_InMemory && access(i_Path, F_OK) == 0 && access(i_Path, W_OK) != 0)
            return {eOpenResult::Unavailable, "the file is read-only"};
        rc = sqlite3_open_v2(i_Path, &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return FailureOf(Db, rc);
        sqlite3_busy_timeout(Db, 5000);
        // Closing would otherwise checkpoint the log into a file about to be moved aside as damaged.
        sqlite3_db_config(Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        const bool readOnly = sqlite3_db_readonly(Db, "main") == 1;

        std::int64_t tables = 0, applicationId = 0, version = 0;
        if ((rc = QueryInt(Db, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK ||
            (rc = QueryInt(Db, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
            (rc = QueryInt(Db, "PRAGMA user_version", version)) != SQLITE_OK)
            return FailureOf(Db, rc);
        bool fresh = tables == 0 && applicationId == 0 && version == 0;
        if (!fresh && (applicationId != kApplicationId || version != kSchemaVersion))
            return {eOpenResult::Damaged,
                    fmt::format("not a store of this game (application id {}, version {})", applicationId, version)};
        if (!fresh) {
            std::string check;
            if ((rc = QueryText(Db, "PRAGMA quick_check", check)) != SQLITE_OK) return FailureOf(Db, rc);
            if (check != "ok") {
                std::replace(check.begin(), check.end(), '\n', ' '); // one warning line
                return {eOpenResult::Damaged, "integrity check: " + check};
            }
        }
        if (fresh && readOnly) return {eOpenResult::Unavailable, "the file is read-only"};
        if (!i_InMemory && !readOnly && (rc = ConfigureDurability()) != SQLITE_OK) return FailureOf(Db, rc);
        if (fresh && (rc = CreateSchema()) != SQLITE_OK) return FailureOf(Db, rc);
        if ((rc = PrepareStatements()) != SQLITE_OK) return {eOpenResult::Damaged, "wrong schema: " + Message()};
        sqlite3_db_config(Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return {};
    }

    // With write-ahead logging and full sync each write is one append and one fsync of the log before it returns.
    int ConfigureDurability() {
        std::string mode;
        int rc = QueryText(Db, "PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) return rc;
        // Some filesystems cannot share the log's memory index; the rollback journal with full sync is durable too.
        if (mode != "wal") PlatformLog::Warning("Store runs without write-ahead logging, journal mode " + mode);
        return sqlite3_exec(Db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }

    int CreateSchema() {
        const std::string sql = fmt::format(
            "BEGIN;"
            "CREATE TABLE store(name TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA application_id={};"
            "PRAGMA user_version={};"
            "COMMIT;",
            kApplicationId, kSchemaVersion);
        return sqlite3_exec(Db, sql.c_str(), nullptr, nullptr, nullptr);
    }

    int PrepareStatements() {
        struct Entry {
            sqlite3_stmt** Statement;
            const char* Sql;
        };
        // The addition clamps the stored value first, so neither it nor the result can leave the range, and reads,
        // adds and writes in one statement: a second process can never slip its change in between.
        for (Entry entry :
             {Entry{&Get, "SELECT type, value FROM store WHERE name = ?1"},
              Entry{&Has, "SELECT 1 FROM store WHERE name = ?1"},
              Entry{&Set, "INSERT OR REPLACE INTO store(name, type, value) VALUES (?1, ?2, ?3)"},
              Entry{&Delete, "DELETE FROM store WHERE name = ?1"}, Entry{&DeleteAll, "DELETE FROM store"},
              Entry{&Add, "INSERT INTO store(name, type, value) VALUES (?1, 1, max(min(?5 + ?2, ?4), ?3)) "
                          "ON CONFLICT(name) DO UPDATE SET type = 1, value = max(min(max(min("
                          "CASE WHEN type = 1 AND typeof(value) = 'integer' THEN value ELSE ?5 END, ?4), ?3) + ?2, "
                          "?4), ?3) RETURNING value"}}) {
            int rc = sqlite3_prepare_v3(Db, entry.Sql, -1, SQLITE_PREPARE_PERSISTENT, entry.Statement, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    void CloseDb() {
        for (sqlite3_stmt** statement : {&Get, &Has, &Set, &Delete, &DeleteAll, &Add}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close_v2(Db);
        Db = nullptr;
        Persistent = false;
        ReadOnly = false;
    }

    std::string Message() const { return Db ? sqlite3_errmsg(Db) : "store closed"; }

    bool Writable() const { return Db && !ReadOnly && Kept.empty() && !KeptDeleteAll; }

    // Writes stop reaching the file: says so once, and keeps the values back until the file takes them again.
    void EnterTrouble(const std::string& i_Reason) {
        if (!Trouble.empty()) return;
        Trouble = i_Reason;
        PlatformLog::Warning(fmt::format("Store {} cannot be written ({}); this run's progress is kept and written "
                                         "once the file takes it again",
                                         Path, i_Reason));
    }

    // Steps a prepared write, retrying while another process holds the lock; the result code.
    int Step(sqlite3_stmt* i_Statement) {
        int rc = FaultAt(KeyValueStore::eFaultPoint::Write);
        if (rc == SQLITE_OK) rc = sqlite3_step(i_Statement);
        for (int retry = 0; (rc & 0xff) == SQLITE_BUSY && retry < 10; ++retry) {
            sqlite3_reset(i_Statement);
            rc = sqlite3_step(i_Statement);
        }
        return rc;
    }

    // Runs a prepared write with its parameters bound and leaves the statement reset; false when it failed.
    bool Write(sqlite3_stmt* i_Statement) {
        int rc = Step(i_Statement);
        sqlite3_reset(i_Statement);
        if (rc == SQLITE_DONE) return true;
        EnterTrouble(rc == SQLITE_ERROR ? Message() : sqlite3_errstr(rc));
        return false;
    }

    void BindValue(sqlite3_stmt* i_Statement, const KeptValue& i_Value) {
        switch (i_Value.Type) {
        case eValueType::Int:
            sqlite3_bind_int64(i_Statement, 3, i_Value.Int);
            break;
        case eValueType::Float:
            sqlite3_bind_double(i_Statement, 3, i_Value.Float);
            break;
        case eValueType::String:
            sqlite3_bind_text64(i_Statement, 3, i_Value.Text.data(), i_Value.Text.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
    }

    bool WriteOne(std::string_view i_Key, const KeptValue& i_Value) {
        if (i_Value.Deleted) {
            BindKey(Delete, i_Key);
            return Write(Delete);
        }
        BindKey(Set, i_Key);
        sqlite3_bind_int(Set, 2, static_cast<int>(i_Value.Type));
        BindValue(Set, i_Value);
        return Write(Set);
    }

    // Stores a value: straight to the file while it takes writes, else kept back and retried now and then.
    void Put(std::string_view i_Key, KeptValue i_Value) {
        if (!Db) return;
        if (Writable() && WriteOne(i_Key, i_Value)) return;
        auto it = Kept.find(i_Key);
        if (it == Kept.end()) it = Kept.emplace(std::string(i_Key), KeptValue{}).first;
        it->second = std::move(i_Value);
        RetrySoon();
    }

    // Retries at most once a second, so a failing disk is not hammered at every coin.
    void RetrySoon() {
        const auto now = std::chrono::steady_clock::now();
        if (now - LastRetry < std::chrono::seconds(1)) return;
        LastRetry = now;
        Flush();
    }

    // Reopens the file for writing when it was only readable, then writes every kept value in one transaction.
    bool Flush() {
        if (Kept.empty() && !KeptDeleteAll && !ReadOnly) return true;
        if (Path.empty() || Path == ":memory:") return false;
        if (ReadOnly || !Persistent) {
            auto kept = std::move(Kept);
            const bool deleteAll = KeptDeleteAll;
            const std::string trouble = Trouble;
            CloseDb();
            OpenAttempt attempt = TryOpen(Path.c_str(), false);
            if (attempt.Result != eOpenResult::Ready || sqlite3_db_readonly(Db, "main") == 1) {
                CloseDb();
                if (!OpenForReading(Path)) TryOpen(":memory:", true);
                Kept = std::move(kept);
                KeptDeleteAll = deleteAll;
                Trouble = trouble;
                return false;
            }
            Persistent = true;
            Kept = std::move(kept);
            KeptDeleteAll = deleteAll;
        }
        if (Kept.empty() && !KeptDeleteAll) return Recovered();
        if (sqlite3_exec(Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        bool ok = !KeptDeleteAll || Write(DeleteAll);
        for (auto it = Kept.begin(); ok && it != Kept.end(); ++it) ok = WriteOne(it->first, it->second);
        if (ok && sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            Kept.clear();
            KeptDeleteAll = false;
            return Recovered();
        }
        sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    bool Recovered() {
        if (!Trouble.empty()) PlatformLog::Warning(fmt::format("Store {} is written again", Path));
        Trouble.clear();
        return true;
    }

    // The value kept back under the key, when there is one.
    const KeptValue* KeptFor(std::string_view i_Key) const {
        auto it = Kept.find(i_Key);
        return it == Kept.end() ? nullptr : &it->second;
    }
    // Values in the file are hidden by a kept DeleteAll.
    bool FileHidden() const { return KeptDeleteAll; }
};

namespace {

// The row of a key while it is being read; resetting at the end ends the read, so no snapshot outlives the call.
class Lookup {
public:
    Lookup(sqlite3_stmt* i_Statement, std::string_view i_Key, eValueType i_Type) : m_Statement(i_Statement) {
        if (!m_Statement) return;
        BindKey(m_Statement, i_Key);
        int rc = sqlite3_step(m_Statement);
        if (rc == SQLITE_ROW) {
            m_Found = sqlite3_column_int(m_Statement, 0) == static_cast<int>(i_Type);
        } else if (rc != SQLITE_DONE) {
            PlatformLog::Warning(fmt::format("Store read failed: {}", sqlite3_errmsg(sqlite3_db_handle(m_Statement))));
        }
    }
    ~Lookup() {
        if (m_Statement) sqlite3_reset(m_Statement);
    }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    bool Found() const { return m_Found; }
    sqlite3_stmt* Row() const { return m_Statement; }

private:
    sqlite3_stmt* m_Statement;
    bool m_Found = false;
};

} // namespace

void KeyValueStore::InjectFault(eFaultPoint i_Point, int i_SqliteCode, int i_Times) {
    g_Faults[static_cast<int>(i_Point)] = {i_SqliteCode, i_Times};
}

void KeyValueStore::ClearFaults() {
    for (Fault& fault : g_Faults) fault = {};
}

KeyValueStore::KeyValueStore() : m_Impl(std::make_unique<Impl>()) { Touch(); }

void KeyValueStore::Touch() {
    static std::atomic<std::uint64_t> s_LastRevision{0};
    m_Revision = ++s_LastRevision;
}
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(std::string_view i_Path) {
    Close();
    m_Impl->Open(std::string(i_Path));
    Touch();
    return IsPersistent();
}

void KeyValueStore::Close() {
    m_Impl.reset();
    m_Impl = std::make_unique<Impl>();
    Touch();
}

bool KeyValueStore::IsPersistent() const { return m_Impl->Db && m_Impl->Persistent; }

std::int64_t KeyValueStore::GetInt(std::string_view i_Key, std::int64_t i_Default) const {
    if (const KeptValue* kept = m_Impl->KeptFor(i_Key))
        return !kept->Deleted && kept->Type == eValueType::Int ? kept->Int : i_Default;
    if (m_Impl->FileHidden()) return i_Default;
    Lookup row(m_Impl->Get, i_Key, eValueType::Int);
    return row.Found() ? sqlite3_column_int64(row.Row(), 1) : i_Default;
}

void KeyValueStore::SetInt(std::string_view i_Key, std::int64_t i_Value) {
    KeptValue value;
    value.Type = eValueType::Int;
    value.Int = i_Value;
    m_Impl->Put(i_Key, std::move(value));
    Touch();
}

float KeyValueStore::GetFloat(std::string_view i_Key, float i_Default) const {
    if (const KeptValue* kept = m_Impl->KeptFor(i_Key))
        return !kept->Deleted && kept->Type == eValueType::Float ? static_cast<float>(kept->Float) : i_Default;
    if (m_Impl->FileHidden()) return i_Default;
    Lookup row(m_Impl->Get, i_Key, eValueType::Float);
    if (!row.Found()) return i_Default;
    // SQLite keeps NaN as NULL.
    if (sqlite3_column_type(row.Row(), 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(row.Row(), 1));
}

void KeyValueStore::SetFloat(std::string_view i_Key, float i_Value) {
    KeptValue value;
    value.Type = eValueType::Float;
    value.Float = i_Value;
    m_Impl->Put(i_Key, std::move(value));
    Touch();
}

std::string KeyValueStore::GetString(std::string_view i_Key, std::string_view i_Default) const {
    if (const KeptValue* kept = m_Impl->KeptFor(i_Key))
        return !kept->Deleted && kept->Type == eValueType::String ? kept->Text : std::string(i_Default);
    if (m_Impl->FileHidden()) return std::string(i_Default);
    Lookup row(m_Impl->Get, i_Key, eValueType::String);
    if (!row.Found()) return std::string(i_Default);
    const unsigned char* text = sqlite3_column_text(row.Row(), 1);
    int size = sqlite3_column_bytes(row.Row(), 1);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

void KeyValueStore::SetString(std::string_view i_Key, std::string_view i_Value) {
    KeptValue value;
    value.Type = eValueType::String;
    value.Text = std::string(i_Value);
    m_Impl->Put(i_Key, std::move(value));
    Touch();
}

bool KeyValueStore::HasKey(std::string_view i_Key) const {
    if (const KeptValue* kept = m_Impl->KeptFor(i_Key)) return !kept->Deleted;
    if (m_Impl->FileHidden()) return false;
    sqlite3_stmt* statement = m_Impl->Has;
    if (!statement) return false;
    BindKey(statement, i_Key);
    bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_reset(statement);
    return found;
}

void KeyValueStore::DeleteKey(std::string_view i_Key) {
    KeptValue value;
    value.Deleted = true;
    m_Impl->Put(i_Key, std::move(value));
    Touch();
}

void KeyValueStore::DeleteAll() {
    Impl& impl = *m_Impl;
    if (!impl.Db) return;
    Touch();
    if (impl.Writable() && impl.Write(impl.DeleteAll)) return;
    impl.Kept.clear();
    impl.KeptDeleteAll = true;
    impl.RetrySoon();
}

std::int64_t KeyValueStore::AddInt(std::string_view i_Key, std::int64_t i_Delta, std::int64_t i_Min, std::int64_t i_Max,
                                   std::int64_t i_Default) {
    Impl& impl = *m_Impl;
    Touch();
    // Ranges within +-2^62 and a delta no wider than the range: no sum below can overflow, in C++ or in SQL.
    constexpr std::int64_t kLimit = std::int64_t(1) << 62;
    if (i_Max < i_Min) std::swap(i_Min, i_Max);
    i_Min = std::clamp(i_Min, -kLimit, kLimit);
    i_Max = std::clamp(i_Max, -kLimit, kLimit);
    const std::int64_t span = i_Max - i_Min;
    i_Delta = std::clamp(i_Delta, -span, span);
    if (impl.Writable() && impl.Add) {
        sqlite3_stmt* add = impl.Add;
        BindKey(add, i_Key);
        sqlite3_bind_int64(add, 2, i_Delta);
        sqlite3_bind_int64(add, 3, i_Min);
        sqlite3_bind_int64(add, 4, i_Max);
        sqlite3_bind_int64(add, 5, std::clamp(i_Default, i_Min, i_Max));
        int rc = impl.Step(add);
        std::int64_t result = 0;
        if (rc == SQLITE_ROW) {
            result = sqlite3_column_int64(add, 0);
            rc = sqlite3_step(add);
        }
        sqlite3_reset(add);
        if (rc == SQLITE_DONE) return result;
        impl.EnterTrouble(rc == SQLITE_ERROR ? impl.Message() : sqlite3_errstr(rc));
    }
    const std::int64_t now = std::clamp(GetInt(i_Key, i_Default), i_Min, i_Max);
    const std::int64_t result = std::clamp(now + i_Delta, i_Min, i_Max);
    SetInt(i_Key, result);
    return result;
}

bool KeyValueStore::Flush() {
    Touch();
    return m_Impl->Flush();
}

const std::string& KeyValueStore::Trouble() const { return m_Impl->Trouble; }

} // namespace engine
