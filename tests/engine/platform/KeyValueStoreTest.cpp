// The key-value store: typed values with defaults, durability across reopening and killed processes, damaged files.
#include "engine/platform/KeyValueStore.h"
#include "engine/core/BlockPool.h"
#include "engine/platform/PlatformLog.h"
#include "engine/platform/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte as it is. A file that cannot be opened gives an empty string rather
// than an error.
std::string ReadBytes(const fs::path& i_Path) {
    std::ifstream in(i_Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file when
// the function returns.
void WriteBytes(const fs::path& i_Path, const std::string& i_Bytes) {
    std::ofstream(i_Path, std::ios::binary | std::ios::trunc) << i_Bytes;
}

// Plain == would call a stored NaN different from itself and -0.0 the same as 0.0. Any NaN matches
// any other here, while all other values must agree bit for bit.
bool SameFloat(float i_A, float i_B) {
    if (std::isnan(i_A)) return std::isnan(i_B);
    return std::memcmp(&i_A, &i_B, sizeof i_A) == 0;
}

// Each test gets its own folder; the store sits two folders down that do not exist yet.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fatal, so no test body runs without a root folder: with an empty one m_Path would be
        // relative, and the tests that call remove_all would delete below the working directory.
        ASSERT_FALSE(m_Root.Path().empty());
        m_Path = m_Root.Path() / "data" / "gearsaw" / "progress.db";
    }

    // The moved-aside databases next to the store (their -wal and -shm companions left out), by name.
    std::vector<fs::path> MovedAside() const {
        // The store's folder must exist by now, since directory_iterator throws on a missing one.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_Path.parent_path())) {
            std::string name = entry.path().filename().string();
            bool companion = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("progress.db.damaged-") && !companion) found.push_back(entry.path());
        }
        // Directory order is unspecified, so sorting makes the result the same on every run.
        std::sort(found.begin(), found.end());
        return found;
    }

    engine::TempDir m_Root{"gearsaw-store-"};
    fs::path m_Path;
};

TEST_F(KeyValueStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(m_Path.string()));
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
    EXPECT_FALSE(store.HasKey("missing"));

    // The stored values would convert easily, 5 to 5.0 and "7" to 7, so getting the default back
    // proves that no conversion between types takes place.
    store.SetInt("int", 5);
    store.SetFloat("float", 2.0f);
    store.SetString("string", "7");
    EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("int", "d"), "d");
    EXPECT_EQ(store.GetInt("float", -1), -1);
    EXPECT_EQ(store.GetString("float", "d"), "d");
    EXPECT_EQ(store.GetInt("string", -1), -1);
    EXPECT_EQ(store.GetFloat("string", -1.0f), -1.0f);
    EXPECT_TRUE(store.HasKey("int") && store.HasKey("float") && store.HasKey("string"));

    // Writing another type replaces the value under the key.
    store.SetString("int", "text now");
    EXPECT_EQ(store.GetInt("int", -1), -1);
    EXPECT_EQ(store.GetString("int"), "text now");
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopening) {
    struct IntCase {
        std::string Key;
        std::int64_t Value;
    };
    struct FloatCase {
        std::string Key;
        float Value;
    };
    struct StringCase {
        std::string Key;
        std::string Value;
    };
    // The empty key is a key like any other. The two limits need all 64 bits: passed through a
    // double, 2^63-1 would come back as 2^63.
    const std::vector<IntCase> ints = {{"Level", 12},
                                       {"level", -3}, // keys are case-sensitive
                                       {"", 1},
                                       {"min", std::numeric_limits<std::int64_t>::min()},
                                       {"max", std::numeric_limits<std::int64_t>::max()},
                                       {"x'); DROP TABLE store; --", 99}};
    // SQLite turns a NaN bound as a REAL into NULL, and -0.0 equals 0.0, so these values show
    // whether the exact float is kept.
    const std::vector<FloatCase> floats = {{"volume", 0.1f},
                                           {"negative zero", -0.0f},
                                           {"infinity", std::numeric_limits<float>::infinity()},
                                           {"nan", std::numeric_limits<float>::quiet_NaN()},
                                           {"tiny", std::numeric_limits<float>::denorm_min()},
                                           {"huge", std::numeric_limits<float>::max()}};
    // The string with a zero inside gives its length, 3; treated as a C string it would come back
    // as "a".
    const std::vector<StringCase> strings = {{"empty", ""},
                                             {"unicode", "Grüße, 車"},
                                             {"quotes", "it's \"quoted\"; --"},
                                             {"embedded nul", std::string("a\0b", 3)},
                                             {"long", std::string(100000, 'z')}};
    {
        // The inner scope closes this store before the next one opens, so the values below have to
        // come from the file and not from memory.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(m_Path.string()));
        for (const auto& c : ints) store.SetInt(c.Key, c.Value);
        for (const auto& c : floats) store.SetFloat(c.Key, c.Value);
        for (const auto& c : strings) store.SetString(c.Key, c.Value);
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(m_Path.string()));
    // The defaults 0, 5.0 and "?" are not among the stored values, so a lost key cannot pass by
    // accident.
    for (const auto& c : ints) EXPECT_EQ(store.GetInt(c.Key, 0), c.Value) << "int key '" << c.Key << "'";
    for (const auto& c : floats)
        EXPECT_TRUE(SameFloat(store.GetFloat(c.Key, 5.0f), c.Value)) << "float key '" << c.Key << "'";
    for (const auto& c : strings) EXPECT_EQ(store.GetString(c.Key, "?"), c.Value) << "string key '" << c.Key << "'";
}

TEST_F(KeyValueStoreTest, DeletionsSurviveReopening) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(m_Path.string()));
        store.SetInt("coins", 10);
        store.SetString("name", "car");
        store.DeleteKey("coins");
        // Deleting a key that was never stored must do no harm to the others.
        store.DeleteKey("never stored");
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(m_Path.string()));
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    EXPECT_EQ(store.GetString("name"), "car");

    // The order matters: the write after DeleteAll must survive it, and reopening the same object
    // shows that both reached the file.
    store.DeleteAll();
    store.SetInt("after", 1);
    ASSERT_TRUE(store.Open(m_Path.string()));
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(store.GetInt("after"), 1);
}

// Damaged and foreign files are renamed aside byte for byte, their log with them, and a working store replaces them.
TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndKept) {
    // Damage is called with the folder present and no file in it, and leaves the broken file at
    // the path it is given.
    struct Case {
        const char* Name;
        std::function<void(const fs::path&)> Damage;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const fs::path& i_Path) { WriteBytes(i_Path, std::string(5000, '\x5a') + "not sqlite"); }},
        {"another program's database",
         [](const fs::path& i_Path) {
             sqlite3* db = nullptr;
             // An ASSERT inside a lambda returns only from the lambda; the test itself would go on
             // with whatever file is there.
             ASSERT_EQ(sqlite3_open(i_Path.c_str(), &db), SQLITE_OK);
             // This is a sound SQLite file with somebody else's table, so it takes more than a
             // readable database for the store to accept it.
             ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(points INTEGER); INSERT INTO scores VALUES (3);", nullptr,
                                    nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
        {"store with a damaged page",
         [](const fs::path& i_Path) {
             {
                 // The store is closed before its bytes are read below, because closing the last
                 // connection folds a write-ahead log into the main file.
                 KeyValueStore store;
                 ASSERT_TRUE(store.Open(i_Path.string()));
                 // 200 values of 50 bytes are 10000 bytes without their keys, enough to push the
                 // file past the 8192 bytes needed below.
                 for (int i = 0; i < 200; ++i) store.SetString("key " + std::to_string(i), std::string(50, 'v'));
             }
             std::string bytes = ReadBytes(i_Path);
             ASSERT_GT(bytes.size(), 8192u);
             // Overwrites bytes 4096 to 8191, the second page at SQLite's default page size. The
             // header in the first page stays whole, so the file still looks like a database and
             // the damage lies deeper.
             std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xa5');
             WriteBytes(i_Path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Emptying the folder for each case is what allows exactly one moved-aside file to be
        // expected at the end.
        fs::remove_all(m_Path.parent_path());
        fs::create_directories(m_Path.parent_path());
        c.Damage(m_Path);
        const std::string damaged = ReadBytes(m_Path);
        const std::string log = "log of the damaged file";
        // Left under its old name, this log would sit beside the new database as if it belonged to
        // it, so it has to move along with the damaged file.
        WriteBytes(m_Path.string() + "-wal", log);
        const int warnings = engine::PlatformLog::WarningCount();

        KeyValueStore store;
        ASSERT_TRUE(store.Open(m_Path.string()));
        EXPECT_GT(engine::PlatformLog::WarningCount(), warnings);
        // The third case did store "key 1", so finding it here would mean that damaged data was
        // still in use.
        EXPECT_FALSE(store.HasKey("key 1"));
        store.SetInt("fresh", 4);
        // Opening again shows that the replacement is itself a valid store on disk; were it
        // rejected too, a second moved-aside file would appear below.
        ASSERT_TRUE(store.Open(m_Path.string()));
        EXPECT_EQ(store.GetInt("fresh"), 4);

        std::vector<fs::path> aside = MovedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged);
        EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), log);
    }
}

TEST_F(KeyValueStoreTest, MovingAsideNeverOverwritesEarlierDamage) {
    fs::create_directories(m_Path.parent_path());
    for (const char* bytes : {"first damaged file", "second damaged file"}) {
        // The second pass overwrites the working store that the first pass left at this path. The
        // filler makes the file a full 4096 bytes without an SQLite header, and the ending tells
        // the two files apart.
        WriteBytes(m_Path, std::string(4096, '#') + bytes);
        KeyValueStore store;
        ASSERT_TRUE(store.Open(m_Path.string()));
    }
    std::vector<fs::path> aside = MovedAside();
    ASSERT_EQ(aside.size(), 2u);
    // The names need not sort in the order the damage happened, so the contents are sorted before
    // they are compared.
    std::vector<std::string> kept = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    std::sort(kept.begin(), kept.end());
    EXPECT_TRUE(kept[0].ends_with("first damaged file"));
    EXPECT_TRUE(kept[1].ends_with("second damaged file"));
}

TEST_F(KeyValueStoreTest, FallsBackToMemoryWhenNoFileCanBeCreated) {
    // A plain file in place of the folder stops the path from being created even for the
    // superuser, whom permissions would not hold back.
    const fs::path blocker = m_Root.Path() / "data";
    WriteBytes(blocker, "a file where the data folder should be");
    const int warnings = engine::PlatformLog::WarningCount();

    KeyValueStore store;
    // False here means only that nothing will be kept on disk; the reads and writes below must
    // still work.
    EXPECT_FALSE(store.Open(m_Path.string()));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_GT(engine::PlatformLog::WarningCount(), warnings);
    store.SetInt("coins", 3);
    store.SetString("name", "car");
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_EQ(store.GetString("name"), "car");
    EXPECT_EQ(ReadBytes(blocker), "a file where the data folder should be");
}

// A child process writes, reports that the writes returned, and is killed at once: the parent must find every write.
TEST_F(KeyValueStoreTest, WritesSurviveAKilledProcess) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(m_Path.string()));
        // Gives the child a row to delete that another process has already committed.
        store.SetInt("old", 1);
    }
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The seeding store is closed by now, which matters because an SQLite connection must not be
    // carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        KeyValueStore store;
        // The child leaves by _exit, so it runs no destructors or exit handlers copied from the
        // test process.
        if (!store.Open(m_Path.string())) _exit(1);
        for (std::int64_t level = 1; level <= 30; ++level) {
            store.SetInt("level", level);
            store.SetFloat("progress", static_cast<float>(level) / 4.0f);
            store.SetString("last", "level " + std::to_string(level));
            // The deletion comes before the report of level 30, so it is among the writes the
            // parent may count on.
            if (level == 30) store.DeleteKey("old");
            // Sent only after the calls for this level have returned; the parent therefore never
            // hears of a write still under way.
            if (write(pipeEnds[1], &level, sizeof level) != sizeof level) _exit(1);
        }
        // Waits with the store still open. Returning would run its destructor, and an orderly
        // close could hide writes that had not reached the file.
        pause();
        _exit(0);
    }
    // With its own copy of the write end closed, the parent reads end of file if the child dies
    // early instead of waiting forever.
    close(pipeEnds[1]);
    std::int64_t reported = 0;
    while (reported < 30 && read(pipeEnds[0], &reported, sizeof reported) == sizeof reported) {
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child's end before opening the store means that its file locks are gone too.
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_EQ(reported, 30);
    // Shows that the child was really killed and did not leave early through one of its _exit
    // calls.
    ASSERT_TRUE(WIFSIGNALED(status));

    KeyValueStore store;
    ASSERT_TRUE(store.Open(m_Path.string()));
    EXPECT_EQ(store.GetInt("level"), 30);
    EXPECT_EQ(store.GetFloat("progress"), 7.5f);
    EXPECT_EQ(store.GetString("last"), "level 30");
    EXPECT_FALSE(store.HasKey("old"));
}

// Trouble that says nothing about the file (a full disk, I/O errors, a locked database, no permission) keeps the
// save untouched at launch: its values are still read, nothing is moved aside, and the run's writes reach the file
// once it takes them again.
TEST_F(KeyValueStoreTest, TroubleAtOpeningKeepsTheSaveAndWritesItLater) {
    // SQLITE_IOERR_WRITE is an extended code that carries SQLITE_IOERR in its low byte, so both
    // forms of one error are tried.
    const int codes[] = {SQLITE_FULL, SQLITE_IOERR, SQLITE_IOERR_WRITE, SQLITE_BUSY, SQLITE_CANTOPEN, SQLITE_PERM};
    for (int code : codes) {
        SCOPED_TRACE(sqlite3_errstr(code));
        fs::remove_all(m_Path.parent_path());
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(m_Path.string()));
            store.SetInt("Coin", 880);
        }
        const int warnings = engine::PlatformLog::WarningCount();
        {
            // The fault belongs to the class and not to one store, so it is set only after the
            // seeding store has closed, and it lasts until ClearFaults.
            KeyValueStore::InjectFault(KeyValueStore::eFaultPoint::OpenReadWrite, code);
            KeyValueStore store;
            store.Open(m_Path.string());
            EXPECT_GT(engine::PlatformLog::WarningCount(), warnings);
            EXPECT_FALSE(store.Trouble().empty());
            EXPECT_EQ(store.GetInt("Coin"), 880) << "the save is still read";
            // The sum starts from the value read out of the file, 880 + 20 = 900, although it
            // cannot be written yet.
            EXPECT_EQ(store.AddInt("Coin", 20, 0, INT32_MAX), 900);
            store.SetString("name", "car");
            EXPECT_FALSE(store.Flush()) << "still failing";
            KeyValueStore::ClearFaults(); // space freed
            // The same store has to recover without a new Open: one successful Flush writes the
            // pending values and clears the trouble.
            EXPECT_TRUE(store.Flush());
            EXPECT_TRUE(store.Trouble().empty());
        }
        EXPECT_TRUE(MovedAside().empty());
        KeyValueStore store;
        ASSERT_TRUE(store.Open(m_Path.string()));
        EXPECT_EQ(store.GetInt("Coin"), 900);
        EXPECT_EQ(store.GetString("name"), "car");
    }
    KeyValueStore::ClearFaults();
}

// A write that fails mid-play (the disk fills up) is warned about once and kept; the next write after the space
// comes back carries it to the file, so no coin that was shown is lost.
TEST_F(KeyValueStoreTest, AFailedWriteIsWarnedAboutAndRetried) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(m_Path.string()));
    store.SetInt("Coin", 10);
    const int warnings = engine::PlatformLog::WarningCount();
    // This fault strikes writes and not opening, so the store is already working with its file
    // when the trouble starts.
    KeyValueStore::InjectFault(KeyValueStore::eFaultPoint::Write, SQLITE_FULL);
    EXPECT_EQ(store.AddInt("Coin", 5, 0, INT32_MAX), 15);
    // Even deleting a key that does not exist counts as a write here, so three calls run into the
    // fault while one warning is allowed.
    store.DeleteKey("gone");
    EXPECT_EQ(store.AddInt("Coin", 5, 0, INT32_MAX), 20);
    EXPECT_EQ(engine::PlatformLog::WarningCount(), warnings + 1) << "one warning for the episode";
    // Looks for a word from SQLite's own message for this error, "database or disk is full".
    EXPECT_NE(store.Trouble().find("full"), std::string::npos) << store.Trouble();
    KeyValueStore::ClearFaults();
    ASSERT_TRUE(store.Flush());
    // Closing and opening again makes the value come from the file: 10 + 5 + 5 = 20.
    store.Close();
    ASSERT_TRUE(store.Open(m_Path.string()));
    EXPECT_EQ(store.GetInt("Coin"), 20);
}

// Runs the check in a child process that has dropped the superuser's rights (which permissions do not bind) to
// those of "nobody", owning the test's folder; the check's result is the child's exit code, 0 when it held.
int RunUnprivileged(const fs::path& i_Folder, const std::function<int()>& i_Check) {
    // Rights given up by setuid cannot be taken back, so this happens in a child and the test
    // process keeps its own.
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // The iterator visits what is inside the folder but not the folder itself, which is
            // why that gets its own lchown below.
            for (const auto& entry : fs::recursive_directory_iterator(i_Folder))
                if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) _exit(90);
            // The group goes first, since after setuid the process may no longer change it.
            if (lchown(i_Folder.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                _exit(91);
        }
        _exit(i_Check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Codes 90 and 91 mean that the preparation failed, and 100 and above a signal, for example
    // 111 for SIGSEGV (11). A check should return less than 90 to stay distinguishable.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A real read-only save file, and a save in a read-only folder: never moved aside, its values read, the run's
// writes kept and written once the file can be written again.
TEST_F(KeyValueStoreTest, AReadOnlyFileOrFolderIsReadAndNeverMovedAside) {
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
        fs::remove_all(m_Path.parent_path());
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(m_Path.string()));
            store.SetInt("HighScoreLevel", 12);
        }
        const fs::path locked = folder ? m_Path.parent_path() : m_Path;
        // Expectations that fail in the child would not be seen by the parent's test run, so each
        // step returns a number of its own instead.
        const int result = RunUnprivileged(m_Root.Path(), [&] {
            // Done in the child after the change of owner, since only the owner or the superuser
            // may set permissions. Read and execute on a folder let files in it be opened, but
            // none be created, such as the journal SQLite needs for writing.
            fs::permissions(locked, folder ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_read);
            KeyValueStore store;
            store.Open(m_Path.string());
            if (store.Trouble().empty()) return 1;
            if (store.GetInt("HighScoreLevel") != 12) return 2;
            store.SetInt("HighScoreLevel", 13);
            if (store.GetInt("HighScoreLevel") != 13) return 3;
            if (store.Flush()) return 4;
            if (!MovedAside().empty()) return 5;
            // The rights come back while the store is still open, so the Flush that follows has to
            // bring the pending 13 to the file by itself.
            fs::permissions(locked, fs::perms::owner_all);
            return store.Flush() ? 0 : 6;
        });
        EXPECT_EQ(result, 0) << "1 no warning, 2 the save unread, 3 the write lost, 4 a write claimed, 5 moved aside, "
                                "6 never written";
        EXPECT_TRUE(MovedAside().empty());
        KeyValueStore store;
        ASSERT_TRUE(store.Open(m_Path.string()));
        EXPECT_EQ(store.GetInt("HighScoreLevel"), 13);
    }
}

// Counters saturate at their range instead of wrapping, and out-of-range or mistyped stored values count as the
// nearest end or the default.
TEST_F(KeyValueStoreTest, AddingSaturatesAtTheRange) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(m_Path.string()));
    // Stored puts the key "n" into its starting state, replacing whatever the case before it left
    // there.
    struct Case {
        const char* Name;
        std::function<void()> Stored;
        std::int64_t Delta, Expected;
    };
    const std::int64_t max = INT32_MAX;
    // The stored value is brought into 0 to max before the addition: INT64_MIN counts as 0 and
    // gives 10, and a string counts as 0 and gives 3. The sum is then limited as well: 5 - 9 = -4
    // becomes 0, and 5 + INT64_MAX, too large for 64 bits, becomes max.
    const Case cases[] = {
        {"absent", [&] { store.DeleteKey("n"); }, 7, 7},
        {"at the top", [&] { store.SetInt("n", max); }, 10, max},
        {"2^63-1 stored", [&] { store.SetInt("n", INT64_MAX); }, 10, max},
        {"far below", [&] { store.SetInt("n", INT64_MIN); }, 10, 10},
        {"spent below 0", [&] { store.SetInt("n", 5); }, -9, 0},
        {"a huge delta", [&] { store.SetInt("n", 5); }, INT64_MAX, max},
        {"a string", [&] { store.SetString("n", "lots"); }, 3, 3},
    };
    for (const Case& c : cases) {
        c.Stored();
        EXPECT_EQ(store.AddInt("n", c.Delta, 0, max), c.Expected) << c.Name;
        // Reads the key back, so that the limited value is known to be stored and not merely
        // returned.
        EXPECT_EQ(store.GetInt("n"), c.Expected) << c.Name;
    }
}

// Two processes adding to one counter at once: every addition counts, as each is one atomic statement.
TEST_F(KeyValueStoreTest, TwoProcessesAddingLoseNothing) {
    {
        // Creates the file and closes it before the forks, so the children compete only over
        // adding and inherit no open connection.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(m_Path.string()));
    }
    constexpr int kAdds = 300;
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child opens a connection of its own after the fork, as separate programs would.
            KeyValueStore store;
            if (!store.Open(m_Path.string())) _exit(1);
            for (int i = 0; i < kAdds; ++i) store.AddInt("Coin", 1, 0, INT32_MAX);
            // A child that met a lock it could not wait out would keep its additions in memory and
            // report trouble, which makes this exit code 1.
            _exit(store.Trouble().empty() ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(m_Path.string()));
    // With reading and writing as separate steps, both children could read 5 and both write 6, and
    // the total would fall short of 600.
    EXPECT_EQ(store.GetInt("Coin"), 2 * kAdds);
}

// SQLite's blocks come from the store's recycled pool, so a write of a coin, once the store has written a few,
// takes all its memory from blocks freed before: a block SQLite frees is the next one of its size it gets.
TEST_F(KeyValueStoreTest, SqliteTakesItsBlocksFromTheRecycledPool) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer SQLite keeps the C heap";
#else
    engine::KeyValueStore store;
    ASSERT_TRUE(store.Open(m_Path.string()));
    // Writes once first, so the store has been used before the allocator is examined.
    store.SetInt("Coin", 1);
    // sqlite3_malloc goes through the same allocator as SQLite's internal requests, which lets the
    // test look at the pool from outside.
    void* block = sqlite3_malloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size_t(sqlite3_msize(block)), engine::BlockPool::RoundUp(100));
    sqlite3_free(block);
    // 90 and 100 bytes must round up to the same block size for this to hold; the block freed last
    // is then handed out first, so the address repeats.
    void* again = sqlite3_malloc(90); // the same size class
    EXPECT_EQ(again, block);
    sqlite3_free(again);
    // Fifty additions on top of the first 1 give 51, well below the limit of 1000, so a wrong
    // total would not be hidden by saturation.
    for (int i = 0; i < 50; ++i) store.AddInt("Coin", 1, 0, 1000, 0);
    EXPECT_EQ(store.GetInt("Coin"), 51);
#endif
}

} // namespace
