#include "engine/platform/KeyValueStore.h"

#include "engine/platform/PlatformLog.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <spdlog/fmt/fmt.h>

namespace engine {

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

// Busy and out-of-memory say nothing about the file itself; any other failure on an existing file means it is unusable.
OpenAttempt FailureOf(sqlite3* i_Db, int i_Code) {
    std::string reason = i_Db ? sqlite3_errmsg(i_Db) : sqlite3_errstr(i_Code);
    int primary = i_Code & 0xff;
    bool transient = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
    return {transient ? eOpenResult::Unavailable : eOpenResult::Damaged, reason};
}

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
    sqlite3_stmt* Get = nullptr;
    sqlite3_stmt* Has = nullptr;
    sqlite3_stmt* Set = nullptr;
    sqlite3_stmt* Delete = nullptr;
    sqlite3_stmt* DeleteAll = nullptr;

    ~Impl() { CloseDb(); }

    void Open(const std::string& i_Path) {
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
                    PlatformLog::Warning(fmt::format("Store {} is unusable ({}); moved it to {} and starting afresh",
                                                     i_Path, attempt.Reason, aside));
                    attempt = TryOpen(i_Path.c_str(), false);
                    if (attempt.Result == eOpenResult::Ready) return MarkPersistent();
                    CloseDb();
                    reason = attempt.Reason;
                }
            }
        }
        PlatformLog::Warning(
            fmt::format("Store {} cannot be opened ({}); values are kept in memory for this run", i_Path, reason));
        OpenAttempt memory = TryOpen(":memory:", true);
        if (memory.Result != eOpenResult::Ready) {
            CloseDb();
            PlatformLog::Warning(fmt::format("In-memory store failed too ({}); values are not kept", memory.Reason));
        }
    }

    static std::string PrepareFolder(const std::string& i_Path) {
        if (i_Path.empty()) return "no path";
        std::filesystem::path folder = std::filesystem::path(i_Path).parent_path();
        std::error_code error;
        if (!folder.empty()) std::filesystem::create_directories(folder, error);
        return error ? fmt::format("cannot create folder {}: {}", folder.string(), error.message()) : std::string();
    }

    void MarkPersistent() { Persistent = true; }

    // Only reads until the file is known to be ours and sound, so a damaged file is moved aside as it was found.
    OpenAttempt TryOpen(const char* i_Path, bool i_InMemory) {
        int rc =
            sqlite3_open_v2(i_Path, &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return FailureOf(Db, rc);
        sqlite3_busy_timeout(Db, 1000);
        // Closing would otherwise checkpoint the log into a file about to be moved aside as damaged.
        sqlite3_db_config(Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_db_readonly(Db, "main") == 1) return {eOpenResult::Damaged, "file is read-only"};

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
        if (!i_InMemory && (rc = ConfigureDurability()) != SQLITE_OK) return FailureOf(Db, rc);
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
        for (Entry entry :
             {Entry{&Get, "SELECT type, value FROM store WHERE name = ?1"},
              Entry{&Has, "SELECT 1 FROM store WHERE name = ?1"},
              Entry{&Set, "INSERT OR REPLACE INTO store(name, type, value) VALUES (?1, ?2, ?3)"},
              Entry{&Delete, "DELETE FROM store WHERE name = ?1"}, Entry{&DeleteAll, "DELETE FROM store"}}) {
            int rc = sqlite3_prepare_v3(Db, entry.Sql, -1, SQLITE_PREPARE_PERSISTENT, entry.Statement, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    void CloseDb() {
        for (sqlite3_stmt** statement : {&Get, &Has, &Set, &Delete, &DeleteAll}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        sqlite3_close_v2(Db);
        Db = nullptr;
        Persistent = false;
    }

    std::string Message() const { return Db ? sqlite3_errmsg(Db) : "store closed"; }

    // Runs a prepared write with its parameters bound and leaves the statement reset for the next call.
    void Write(sqlite3_stmt* i_Statement, const char* i_What) {
        int rc = sqlite3_step(i_Statement);
        if (rc != SQLITE_DONE) PlatformLog::Warning(fmt::format("Store {} failed: {}", i_What, Message()));
        sqlite3_reset(i_Statement);
    }

    // Binds the key and type of a value; the caller binds the value as parameter 3 and calls Write.
    sqlite3_stmt* BeginSet(std::string_view i_Key, eValueType i_Type) {
        if (!Set) return nullptr;
        BindKey(Set, i_Key);
        sqlite3_bind_int(Set, 2, static_cast<int>(i_Type));
        return Set;
    }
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

KeyValueStore::KeyValueStore() : m_Impl(std::make_unique<Impl>()) {}
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(std::string_view i_Path) {
    m_Impl->CloseDb();
    m_Impl->Open(std::string(i_Path));
    return IsPersistent();
}

void KeyValueStore::Close() { m_Impl->CloseDb(); }

bool KeyValueStore::IsPersistent() const { return m_Impl->Db && m_Impl->Persistent; }

std::int64_t KeyValueStore::GetInt(std::string_view i_Key, std::int64_t i_Default) const {
    Lookup row(m_Impl->Get, i_Key, eValueType::Int);
    return row.Found() ? sqlite3_column_int64(row.Row(), 1) : i_Default;
}

void KeyValueStore::SetInt(std::string_view i_Key, std::int64_t i_Value) {
    if (sqlite3_stmt* statement = m_Impl->BeginSet(i_Key, eValueType::Int)) {
        sqlite3_bind_int64(statement, 3, i_Value);
        m_Impl->Write(statement, "write");
    }
}

float KeyValueStore::GetFloat(std::string_view i_Key, float i_Default) const {
    Lookup row(m_Impl->Get, i_Key, eValueType::Float);
    if (!row.Found()) return i_Default;
    // SQLite keeps NaN as NULL.
    if (sqlite3_column_type(row.Row(), 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(row.Row(), 1));
}

void KeyValueStore::SetFloat(std::string_view i_Key, float i_Value) {
    if (sqlite3_stmt* statement = m_Impl->BeginSet(i_Key, eValueType::Float)) {
        sqlite3_bind_double(statement, 3, i_Value);
        m_Impl->Write(statement, "write");
    }
}

std::string KeyValueStore::GetString(std::string_view i_Key, std::string_view i_Default) const {
    Lookup row(m_Impl->Get, i_Key, eValueType::String);
    if (!row.Found()) return std::string(i_Default);
    const unsigned char* text = sqlite3_column_text(row.Row(), 1);
    int size = sqlite3_column_bytes(row.Row(), 1);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

void KeyValueStore::SetString(std::string_view i_Key, std::string_view i_Value) {
    if (sqlite3_stmt* statement = m_Impl->BeginSet(i_Key, eValueType::String)) {
        const char* data = i_Value.data() ? i_Value.data() : "";
        sqlite3_bind_text64(statement, 3, data, i_Value.size(), SQLITE_STATIC, SQLITE_UTF8);
        m_Impl->Write(statement, "write");
    }
}

bool KeyValueStore::HasKey(std::string_view i_Key) const {
    sqlite3_stmt* statement = m_Impl->Has;
    if (!statement) return false;
    BindKey(statement, i_Key);
    bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_reset(statement);
    return found;
}

void KeyValueStore::DeleteKey(std::string_view i_Key) {
    if (!m_Impl->Delete) return;
    BindKey(m_Impl->Delete, i_Key);
    m_Impl->Write(m_Impl->Delete, "delete");
}

void KeyValueStore::DeleteAll() {
    if (m_Impl->DeleteAll) m_Impl->Write(m_Impl->DeleteAll, "delete-all");
}

} // namespace engine
