/*
 * Checks a Store from three sides: what it answers from memory, what a second Store or a raw
 * SQLite connection finds in its file, and what it logs. Many tests write through one store, close
 * or flush it, then open another on the same path, since only the second proves that the values
 * left memory. The fixture gives each test a new folder and one list of log lines for its stores,
 * so counts add up until clearLogs. Two parameterised tests first spoil the file or block its
 * path, then expect the file moved aside, or the path untouched and the run kept in memory.
 */
#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestFolders.h"

namespace fs = std::filesystem;
using frock::Store;

namespace {

// A file that is missing or cannot be opened reads as an empty string, so an empty result does not
// prove that the file exists.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

::testing::AssertionResult holdsBytes(const fs::path& path, const std::string& expected) {
    if (!fs::exists(path)) return ::testing::AssertionFailure() << path << " does not exist";
    const std::string actual = readBytes(path);
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << path << " holds " << actual.size() << " bytes, not the expected " << expected.size();
}

// The same size and seed give the same bytes, so a test can rebuild them to compare. With seed 1
// the first three are 24, 155 and 35; another seed shifts the start, which keeps the files of one
// test apart.
std::string garbage(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 17 + 7) % 251);
    return bytes;
}

// A second, plain connection to a store's file, to look at or tamper with it from outside.
class RawDb {
  public:
    // Makes the file when there is none, which the foreign-table helpers rely on, but not its
    // folder. SQLite hands back a handle even for most failed opens, so the destructor closes it
    // either way.
    explicit RawDb(const fs::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        sqlite3_free(error);
    }

    // Closing then leaves the latest writes in the -wal file, as when the game is killed.
    void keepLogOnClose() {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    }

  private:
    sqlite3* db_ = nullptr;
};

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = freshTestFolder("frock-store"); }
    void TearDown() override {
        std::error_code ec;
        // Tests take permissions away, so they are given back first, or the folder might not be
        // removable.
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Folders that do not exist yet, so every test also checks that the store makes them.
    fs::path file() const { return dir_ / "saves" / "frock" / "prefs.db"; }
    // aside(1) is prefs.db.corrupt-1 beside the store's file, the name the first rescue is
    // expected to use.
    fs::path aside(int n) const { return fs::path(file()) += ".corrupt-" + std::to_string(n); }

    Store::LogFn logger() {
        // Captures the fixture, so a store must not outlive the test. The lock lets a store log
        // from a thread other than the test's.
        return [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            logs_.push_back(line);
        };
    }
    std::vector<std::string> logs() {
        std::lock_guard lock(logMutex_);
        return logs_;
    }
    void clearLogs() {
        std::lock_guard lock(logMutex_);
        logs_.clear();
    }

    // A healthy store holding `values`, closed so the file alone carries them.
    void makeStore(const std::map<std::string, int>& values) {
        Store store(file(), logger());
        for (const auto& [key, value] : values) store.setInt(key, value);
        store.close();
        // The list is shared by the whole test, so call this before anything else has logged. No
        // -wal left means that the close folded the log into the main file, which later byte
        // comparisons rely on.
        ASSERT_TRUE(logs().empty());
        ASSERT_FALSE(fs::exists(fs::path(file()) += "-wal"));
    }

    fs::path dir_;

  private:
    std::mutex logMutex_;
    std::vector<std::string> logs_;
};

TEST_F(StoreTest, FreshStoreIsEmptyAndMakesItsFile) {
    Store store(file(), logger());
    EXPECT_EQ(store.getInt("Consent"), 0);
    EXPECT_FALSE(store.hasKey("Consent"));
    EXPECT_EQ(store.file(), file());
    EXPECT_TRUE(fs::is_regular_file(file()));
    EXPECT_TRUE(logs().empty());
}

TEST_F(StoreTest, ValuesSurviveReopening) {
    // Both ends of int, and zero and minus one, which a store that marks absence with a special
    // value would lose.
    const std::map<std::string, int> values{{"Consent", 1},
                                            {"zero", 0},
                                            {"minus one", -1},
                                            {"largest", INT_MAX},
                                            {"smallest", INT_MIN},
                                            {"LayoutSheet", 4},
                                            {"almost smallest", INT_MIN + 1}};
    {
        Store store(file(), logger());
        for (const auto& [key, value] : values) store.setInt(key, value);
        for (const auto& [key, value] : values) {
            EXPECT_EQ(store.getInt(key), value) << key;
            EXPECT_TRUE(store.hasKey(key)) << key;
        }
    }
    Store reopened(file(), logger());
    for (const auto& [key, value] : values) {
        EXPECT_EQ(reopened.getInt(key), value) << key;
        EXPECT_TRUE(reopened.hasKey(key)) << key;
    }
    EXPECT_FALSE(reopened.hasKey("never written"));
    EXPECT_TRUE(logs().empty());
}

TEST_F(StoreTest, OverwriteChangesOnlyThatKey) {
    {
        Store store(file(), logger());
        store.setInt("Consent", 1);
        store.setInt("LayoutSheet", 3);
        store.setInt("Consent", 0);
        store.setInt("Consent", -7);
        EXPECT_EQ(store.getInt("Consent"), -7);
        EXPECT_EQ(store.getInt("LayoutSheet"), 3);
    }
    Store reopened(file(), logger());
    EXPECT_EQ(reopened.getInt("Consent"), -7);
    EXPECT_EQ(reopened.getInt("LayoutSheet"), 3);
}

TEST_F(StoreTest, FlushedWriteIsInTheFileBeforeTheStoreCloses) {
    Store store(file(), logger());
    store.setInt("Consent", 1);
    store.flush();
    // Opened while the first store is still open, so nothing done on closing can help the value
    // into the file.
    Store other(file(), logger());
    EXPECT_EQ(other.getInt("Consent"), 1);
    EXPECT_TRUE(logs().empty());
}

TEST_F(StoreTest, KeysThatLookLikeSqlRoundTrip) {
    const std::vector<std::string> keys{"it's",
                                        "\"quoted\"",
                                        "'; DROP TABLE prefs; --",
                                        "Robert'); DELETE FROM prefs WHERE ('1'='1",
                                        "?1",
                                        "%s %d %n",
                                        "back\\slash",
                                        "",
                                        "new\nline",
                                        "n\xC3\xA4h-Garn \xF0\x9F\xA7\xB5",
                                        std::string("nul\0inside", 10)};
    {
        Store store(file(), logger());
        // Values start at 100 because a lost key reads as 0, and each differs, so two keys that
        // ran together would show.
        for (size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], static_cast<int>(i) + 100);
    }
    Store reopened(file(), logger());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(reopened.getInt(keys[i]), static_cast<int>(i) + 100) << "key #" << i;
    // A key cut short at the NUL would have landed here.
    EXPECT_FALSE(reopened.hasKey("nul"));
    EXPECT_TRUE(logs().empty());
}

TEST_F(StoreTest, NamesSqliteWouldReadAsInstructionsAreOrdinaryFiles) {
    const fs::path before = fs::current_path();
    // Both names are relative, and making them absolute would hide the special spelling, so the
    // test moves into its own folder. The old folder is restored at the end because the setting
    // belongs to the whole process.
    fs::current_path(dir_);
    for (const char* name : {":memory:", "file:prefs.db?mode=memory"}) {
        {
            Store store(name, logger());
            store.setInt("Consent", 1);
        }
        Store reopened(name, logger());
        EXPECT_EQ(reopened.getInt("Consent"), 1) << name;
        EXPECT_TRUE(fs::is_regular_file(dir_ / name)) << name;
    }
    fs::current_path(before);
    EXPECT_TRUE(logs().empty());
}

TEST_F(StoreTest, WriteHookSeesEveryWriteAfterItLands) {
    Store store(file(), logger());
    struct Call {
        std::string key;
        int value;
        int readInHook;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    // Reading the store from inside the hook also shows the hook runs outside its lock.
    store.setWriteHook([&](const std::string& key, int value) {
        // The third number is what the store answers during the call: equal to the value only if
        // the write is already visible.
        calls.push_back({key, value, store.getInt(key)});
    });
    // The same value twice: the hook reports writes, not changes.
    store.setInt("Consent", 1);
    store.setInt("Consent", 1);
    store.setInt("LayoutSheet", 2);
    store.setInt("Consent", 0);
    const std::vector<Call> expected{
        {"Consent", 1, 1}, {"Consent", 1, 1}, {"LayoutSheet", 2, 2}, {"Consent", 0, 0}};
    EXPECT_EQ(calls, expected);

    store.setWriteHook(nullptr);
    store.setInt("Consent", 5);
    EXPECT_EQ(calls.size(), expected.size());
    EXPECT_EQ(store.getInt("Consent"), 5);
}

TEST_F(StoreTest, RefusedWriteIsLoggedAndKeptInMemoryOnly) {
    Store store(file(), logger());
    // The row must be in the file first: the trigger below fires on an update, not on an insert.
    store.setInt("Consent", 1);
    store.flush();
    std::vector<std::pair<std::string, int>> hooked;
    store.setWriteHook([&](const std::string& key, int value) { hooked.emplace_back(key, value); });
    // Something else in the file turns down a change of "Consent" alone; the writes around
    // it must still land, though they wait together behind a lock and so share a transaction.
    RawDb other(file());
    other.exec(
        "CREATE TRIGGER refuse BEFORE UPDATE ON prefs WHEN old.key = 'Consent' "
        "BEGIN SELECT RAISE(ABORT, 'turned down'); END");
    // Holds the write lock so that the three writes below queue up; the rollback lets them go, and
    // the flush settles them before the log is read.
    other.exec("BEGIN IMMEDIATE");
    store.setInt("LayoutSheet", 3);
    store.setInt("Consent", 2);
    store.setInt("ConsentSet", 1);
    other.exec("ROLLBACK");
    store.flush();
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_NE(logs()[0].find(file().string()), std::string::npos) << logs()[0];
    EXPECT_NE(logs()[0].find("\"Consent\" = 2"), std::string::npos) << logs()[0];
    EXPECT_NE(logs()[0].find("turned down"), std::string::npos) << logs()[0];
    // Memory keeps 2 while the file keeps 1, as the view below shows: a refused write is not taken
    // back from the running game.
    EXPECT_EQ(store.getInt("Consent"), 2);
    // The hook tells what the game wrote, whatever the file made of it.
    EXPECT_EQ(hooked, (std::vector<std::pair<std::string, int>>{
                          {"LayoutSheet", 3}, {"Consent", 2}, {"ConsentSet", 1}}));
    {
        Store view(file(), logger());
        EXPECT_EQ(view.getInt("Consent"), 1);
        EXPECT_EQ(view.getInt("LayoutSheet"), 3);
        EXPECT_EQ(view.getInt("ConsentSet"), 1);
    }

    other.exec("DROP TRIGGER refuse");
    // One refusal does not cut the store off from its file: the next write of the same key lands,
    // and no second line is logged.
    store.setInt("Consent", 4);
    store.flush();
    Store view(file(), logger());
    EXPECT_EQ(view.getInt("Consent"), 4);
    EXPECT_EQ(logs().size(), 1u);
}

TEST_F(StoreTest, ClosedStoreKeepsItsValuesInMemoryAndSaysSoOnce) {
    Store store(file(), logger());
    store.setInt("Consent", 1);
    int hooked = 0;
    store.setWriteHook([&](const std::string&, int) { ++hooked; });
    store.close();
    store.close();
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(store.getInt("Consent"), 1);
    EXPECT_TRUE(store.hasKey("Consent"));

    // Two writes after closing, both answered from memory and both given to the hook, but one log
    // line for the pair.
    store.setInt("Consent", 2);
    store.setInt("LayoutSheet", 3);
    EXPECT_EQ(store.getInt("Consent"), 2);
    EXPECT_EQ(store.getInt("LayoutSheet"), 3);
    EXPECT_EQ(hooked, 2);
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_NE(logs()[0].find(file().string()), std::string::npos) << logs()[0];

    Store reopened(file(), logger());
    EXPECT_EQ(reopened.getInt("Consent"), 1);
    EXPECT_FALSE(reopened.hasKey("LayoutSheet"));
}

// Declared early because Damage takes the fixture in its function pointer while the fixture is
// parameterised by Damage.
class StoreDamageTest;

struct Damage {
    const char* name;
    // Spoils the store's file; `fixture` may first build a healthy one.
    void (*apply)(StoreDamageTest& fixture, const fs::path& file);
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class StoreDamageTest : public StoreTest, public ::testing::WithParamInterface<Damage> {
  public:
    // makeStore is protected; this opens it to the free functions that do the damage.
    void build(const std::map<std::string, int>& values) { makeStore(values); }
};

void writeGarbage(StoreDamageTest&, const fs::path& file) {
    fs::create_directories(file.parent_path());
    writeBytes(file, garbage(3000, 1));
}

void writeText(StoreDamageTest&, const fs::path& file) {
    fs::create_directories(file.parent_path());
    writeBytes(file, "Consent=1\n");
}

// A sound SQLite file with the right table and column names but the wrong types, so only a check
// of the schema or the values can turn it down.
void writeForeignTable(StoreDamageTest&, const fs::path& file) {
    fs::create_directories(file.parent_path());
    RawDb db(file);
    db.exec("CREATE TABLE prefs(key INTEGER, value TEXT); INSERT INTO prefs VALUES(1, 'one')");
}

// The row itself would read well; what makes the table unfit is the missing primary key, without
// which nothing holds a key to one row.
void writeTableWithoutPrimaryKey(StoreDamageTest&, const fs::path& file) {
    fs::create_directories(file.parent_path());
    RawDb db(file);
    db.exec("CREATE TABLE prefs(key TEXT, value INTEGER); INSERT INTO prefs VALUES('Consent', 1)");
}

void storeTextValue(StoreDamageTest& fixture, const fs::path& file) {
    fixture.build({{"Consent", 1}, {"LayoutSheet", 2}});
    // SQLite keeps text in an integer column when it does not look like a number, so the update
    // succeeds. The temporary connection closes at once, leaving the change in the file.
    RawDb(file).exec("UPDATE prefs SET value = 'lots' WHERE key = 'LayoutSheet'");
}

void storeHugeValue(StoreDamageTest& fixture, const fs::path& file) {
    fixture.build({{"Consent", 1}, {"LayoutSheet", 2}});
    // 4294967297 is 2^32 + 1: cut to 32 bits it would pass for a plain 1.
    RawDb(file).exec("UPDATE prefs SET value = 4294967297 WHERE key = 'LayoutSheet'");
}

void storeBlobKey(StoreDamageTest& fixture, const fs::path& file) {
    fixture.build({{"Consent", 1}});
    RawDb(file).exec("INSERT INTO prefs VALUES(x'00ff', 1)");
}

void scribbleOverAPage(StoreDamageTest& fixture, const fs::path& file) {
    std::map<std::string, int> values{{"Consent", 1}};
    for (int i = 0; i < 400; ++i)
        values["a rather long key so the table spans pages #" + std::to_string(i)] = i;
    fixture.build(values);
    std::string bytes = readBytes(file);
    // The file must be large enough for the overwritten bytes, 8192 to 12287, to lie well inside
    // it. The header at the start stays whole, so the file still looks like a database at first
    // glance.
    ASSERT_GT(bytes.size(), 4u * 4096u);
    bytes.replace(2 * 4096, 4096, garbage(4096, 2));
    writeBytes(file, bytes);
}

TEST_P(StoreDamageTest, BadFileIsMovedAsideAndAnEmptyStoreTakesItsPlace) {
    // An ASSERT inside a helper only leaves that helper, so its failure has to be passed on here.
    ASSERT_NO_FATAL_FAILURE(GetParam().apply(*this, file()));
    clearLogs();
    const std::string original = readBytes(file());
    ASSERT_FALSE(original.empty());
    {
        Store store(file(), logger());
        // The rescue happens in the constructor, so its line is there before any read or write.
        ASSERT_EQ(logs().size(), 1u);
        EXPECT_NE(logs()[0].find(file().string()), std::string::npos) << logs()[0];
        EXPECT_NE(logs()[0].find(aside(1).string()), std::string::npos) << logs()[0];
        EXPECT_TRUE(holdsBytes(aside(1), original));
        EXPECT_FALSE(store.hasKey("Consent"));
        store.setInt("Consent", 1);
        EXPECT_EQ(store.getInt("Consent"), 1);
    }
    clearLogs();
    // The replacement must itself open as healthy: a second rescue would lose the value, log a
    // line and make aside(2).
    Store reopened(file(), logger());
    EXPECT_EQ(reopened.getInt("Consent"), 1);
    EXPECT_TRUE(logs().empty()) << logs()[0];
    EXPECT_FALSE(fs::exists(aside(2)));
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreDamageTest,
    ::testing::Values(Damage{"GarbageBytes", writeGarbage}, Damage{"PlainText", writeText},
                      Damage{"ForeignTable", writeForeignTable},
                      Damage{"NoPrimaryKey", writeTableWithoutPrimaryKey},
                      Damage{"TextValue", storeTextValue}, Damage{"ValueBeyondInt", storeHugeValue},
                      Damage{"BlobKey", storeBlobKey}, Damage{"ScribbledPage", scribbleOverAPage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, EveryRescueGetsItsOwnAsideName) {
    fs::create_directories(file().parent_path());
    const std::string first = garbage(2000, 3);
    const std::string someoneElses = "not ours, leave it be";
    const std::string second = garbage(2500, 4);

    writeBytes(file(), first);
    { Store store(file(), logger()); }
    // Takes the next free name before the second rescue, which must step over it to 3 and not
    // overwrite a file it did not make.
    writeBytes(aside(2), someoneElses);
    writeBytes(file(), second);
    Store store(file(), logger());

    EXPECT_TRUE(holdsBytes(aside(1), first));
    EXPECT_TRUE(holdsBytes(aside(2), someoneElses));
    EXPECT_TRUE(holdsBytes(aside(3), second));
    ASSERT_EQ(logs().size(), 2u);
    EXPECT_NE(logs()[1].find(aside(3).string()), std::string::npos) << logs()[1];
    store.setInt("Consent", 1);
    EXPECT_EQ(store.getInt("Consent"), 1);
}

TEST_F(StoreTest, RescueWorksWithoutALogger) {
    fs::create_directories(file().parent_path());
    writeBytes(file(), garbage(2000, 9));
    Store store(file(), nullptr);
    EXPECT_TRUE(holdsBytes(aside(1), garbage(2000, 9)));
    // A write after closing would normally log, so this covers a second place where the missing
    // logger could be called.
    store.close();
    store.setInt("Consent", 1);
    EXPECT_EQ(store.getInt("Consent"), 1);
}

TEST_F(StoreTest, CompanionFilesMoveWithTheBadFile) {
    fs::create_directories(file().parent_path());
    const std::string main = garbage(4096, 7);
    const std::string wal = garbage(5000, 5);
    writeBytes(file(), main);
    writeBytes(fs::path(file()) += "-wal", wal);
    writeBytes(fs::path(file()) += "-shm", garbage(32768, 6));

    Store store(file(), logger());
    EXPECT_TRUE(holdsBytes(aside(1), main));
    EXPECT_TRUE(holdsBytes(fs::path(aside(1)) += "-wal", wal));
    // The -shm holds no data of its own (SQLite rebuilds it from the log), so only its
    // company matters: left behind, it would be taken for the fresh store's.
    EXPECT_TRUE(fs::exists(fs::path(aside(1)) += "-shm"));
    // The fresh store may already have a -wal of its own under this name, so the test asks only
    // that the old bytes are gone.
    EXPECT_FALSE(holdsBytes(fs::path(file()) += "-wal", wal));
    store.setInt("Consent", 1);
    store.close();
    Store reopened(file(), logger());
    EXPECT_EQ(reopened.getInt("Consent"), 1);
    EXPECT_EQ(logs().size(), 1u);
}

TEST_F(StoreTest, DamageStillInTheLogMovesAsideUnapplied) {
    makeStore({{"Consent", 1}});
    const fs::path wal = fs::path(file()) += "-wal";
    {
        RawDb db(file());
        db.exec("UPDATE prefs SET value = 'lots' WHERE key = 'Consent'");
        db.keepLogOnClose();
    }
    // The main file still holds the good 1 and only the log carries 'lots'. Both are copied before
    // a Store opens them; folding the log in before the move would change the main file and fail
    // the comparison below.
    const std::string main = readBytes(file());
    const std::string log = readBytes(wal);
    ASSERT_FALSE(log.empty());

    Store store(file(), logger());
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_TRUE(holdsBytes(aside(1), main));
    EXPECT_TRUE(holdsBytes(fs::path(aside(1)) += "-wal", log));
    EXPECT_FALSE(store.hasKey("Consent"));
}

TEST_F(StoreTest, StoreHeldByAnotherProgramIsLeftAlone) {
    makeStore({{"Consent", 1}});
    const std::string before = readBytes(file());
    {
        RawDb other(file());
        // In exclusive locking mode the connection keeps its lock even after COMMIT, until it
        // closes. The store is declared later and so closes first, which leaves it shut out for
        // its whole life.
        other.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
        Store store(file(), logger());
        ASSERT_EQ(logs().size(), 1u);
        EXPECT_NE(logs()[0].find(file().string()), std::string::npos) << logs()[0];
        store.setInt("LayoutSheet", 2);
        EXPECT_EQ(store.getInt("LayoutSheet"), 2);
        other.exec("COMMIT");
    }
    EXPECT_FALSE(fs::exists(aside(1)));
    // LayoutSheet was kept for that run only: nothing of it may reach the file, even when the
    // store closes.
    EXPECT_TRUE(holdsBytes(file(), before));
    clearLogs();
    Store later(file(), logger());
    EXPECT_EQ(later.getInt("Consent"), 1);
    EXPECT_TRUE(logs().empty());
}

struct Obstacle {
    const char* name;
    // Returns the path to open, after putting something in its way.
    fs::path (*place)(const fs::path& dir);
    // Checks that the obstacle is exactly as it was.
    void (*check)(const fs::path& dir);
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) {
    *out << obstacle.name;
}

class StoreUnusablePathTest : public StoreTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(StoreUnusablePathTest, RunsInMemoryAndLeavesThePathAlone) {
    const fs::path path = GetParam().place(dir_);
    int hooked = 0;
    {
        Store store(path, logger());
        ASSERT_EQ(logs().size(), 1u);
        EXPECT_NE(logs()[0].find(path.string()), std::string::npos) << logs()[0];
        EXPECT_EQ(store.file(), path);
        store.setWriteHook([&](const std::string&, int) { ++hooked; });
        EXPECT_FALSE(store.hasKey("Consent"));
        store.setInt("Consent", 1);
        store.setInt("Consent", 2);
        EXPECT_EQ(store.getInt("Consent"), 2);
        EXPECT_TRUE(store.hasKey("Consent"));
    }
    EXPECT_EQ(hooked, 2);
    // Still the line from opening: neither the two writes nor the closing adds another.
    EXPECT_EQ(logs().size(), 1u);
    GetParam().check(dir_);
}

// The three paths fail at different points: the parent cannot be made, the name is a folder, or
// there is no name at all. In the last case dir must stay empty, so not even "saves" may be
// created.
INSTANTIATE_TEST_SUITE_P(
    Store, StoreUnusablePathTest,
    ::testing::Values(Obstacle{"FileWhereTheFolderShouldBe",
                               [](const fs::path& dir) {
                                   writeBytes(dir / "saves", "a note");
                                   return dir / "saves" / "prefs.db";
                               },
                               [](const fs::path& dir) {
                                   EXPECT_EQ(readBytes(dir / "saves"), "a note");
                               }},
                      Obstacle{"FolderWhereTheFileShouldBe",
                               [](const fs::path& dir) {
                                   fs::create_directories(dir / "prefs.db");
                                   writeBytes(dir / "prefs.db" / "drawing.png", "crayons");
                                   return dir / "prefs.db";
                               },
                               [](const fs::path& dir) {
                                   EXPECT_EQ(readBytes(dir / "prefs.db" / "drawing.png"),
                                             "crayons");
                                   EXPECT_FALSE(fs::exists(dir / "prefs.db.corrupt-1"));
                               }},
                      Obstacle{"NoFileName", [](const fs::path& dir) { return dir / "saves" / ""; },
                               [](const fs::path& dir) { EXPECT_TRUE(fs::is_empty(dir)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ConcurrentWritersAndReadersAgreeWithTheFile) {
    constexpr int kWriters = 6;
    constexpr int kReaders = 3;
    constexpr int kRounds = 250;
    constexpr int kKeysPerWriter = 8;
    auto ownKey = [](int writer, int slot) {
        return std::string("w")
            .append(std::to_string(writer))
            .append("-")
            .append(std::to_string(slot));
    };

    std::map<std::string, int> stored;
    {
        Store store(file(), logger());
        std::atomic<int> hooked{0};
        store.setWriteHook([&](const std::string&, int) { ++hooked; });
        std::atomic<int> writersLeft{kWriters};
        std::atomic<int> backwards{0};
        std::atomic<int> outOfRange{0};
        std::vector<std::thread> threads;
        for (int w = 0; w < kWriters; ++w)
            threads.emplace_back([&, w] {
                for (int round = 0; round < kRounds; ++round) {
                    store.setInt(ownKey(w, round % kKeysPerWriter), round);
                    // Names both writer and round: 5249 is writer 5 in round 249. This works while
                    // kRounds stays at 1000 or below.
                    store.setInt("shared", w * 1000 + round);
                }
                --writersLeft;
            });
        for (int r = 0; r < kReaders; ++r)
            threads.emplace_back([&, r] {
                // Each key has one writer counting upwards, so no reader may see it go back.
                std::map<std::string, int> seen;
                // Walks all 48 keys, writer first: i = 20 gives writer 2, slot 3. Each reader
                // starts one key further on, so they do not begin in step.
                for (unsigned i = static_cast<unsigned>(r); writersLeft > 0; ++i) {
                    const std::string key = ownKey(static_cast<int>(i % kWriters),
                                                   static_cast<int>(i / kWriters % kKeysPerWriter));
                    // Keys are never removed, so once a value shows, the key must too.
                    const int value = store.getInt(key);
                    const bool present = store.hasKey(key);
                    if (value < 0 || value >= kRounds || (value > 0 && !present)) ++outOfRange;
                    if (value < seen[key]) ++backwards;
                    seen[key] = value;
                }
            });
        for (auto& t : threads) t.join();

        EXPECT_EQ(backwards, 0);
        EXPECT_EQ(outOfRange, 0);
        EXPECT_EQ(hooked, kWriters * kRounds * 2);
        for (int w = 0; w < kWriters; ++w)
            for (int slot = 0; slot < kKeysPerWriter; ++slot) {
                // The last round that falls on this slot: with 250 rounds and 8 slots, slot 0 ends
                // at 248, slot 1 at 249 and slot 2 at 242.
                const int last = kRounds - 1 - (kRounds - 1 - slot) % kKeysPerWriter;
                EXPECT_EQ(store.getInt(ownKey(w, slot)), last) << ownKey(w, slot);
                stored[ownKey(w, slot)] = last;
            }
        const int shared = store.getInt("shared");
        // Each writer's own values arrive in order, so the final one must come from some writer's
        // last round, 249; which writer is left open.
        EXPECT_EQ(shared % 1000, kRounds - 1);
        EXPECT_LT(shared / 1000, kWriters);
        stored["shared"] = shared;
    }
    // The file must hold what memory held, even for the key every writer fought over.
    Store reopened(file(), logger());
    for (const auto& [key, value] : stored) EXPECT_EQ(reopened.getInt(key), value) << key;
    EXPECT_TRUE(logs().empty());
}

}  // namespace

namespace {

// A healthy store the player may not open (another user's file, say) is no
// damaged store: it stays where it is, with its answers, and this run goes on
// in memory. Checked in a child that cannot read the file: as root the child
// drops to an unprivileged user, since root reads any file.
TEST_F(StoreTest, AFileThatMayNotBeOpenedIsLeftWithItsValues) {
    {
        Store store(file(), logger());
        store.setInt("Consent", 1);
        store.setInt("ConsentSet", 1);
    }
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    // The test's folder and those below it are open to all, so that only the file's own
    // permissions stop the child.
    fs::permissions(dir_, fs::perms::all);
    for (fs::path p = file().parent_path(); p != dir_; p = p.parent_path())
        fs::permissions(p, fs::perms::all);
    // Without root the child stays the file's owner, so the owner's right to read has to go too.
    if (::geteuid() != 0) fs::permissions(file(), fs::perms::none);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since an unprivileged user may no longer change it. Status 3 tells
        // a failed setup from a failed check, which gives 1.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::vector<std::string> lines;
        // The child's log lines stay in its own memory after the fork, so it has to judge them
        // itself and answer by exit status.
        Store store(file(), [&](const std::string& l) { lines.push_back(l); });
        store.setInt("Consent", 0);  // this run only
        const bool inMemory = store.getInt("Consent") == 0;
        // One line, which must mention memory. The _exit that follows skips destructors and the
        // test framework's own ending, which belong to the parent.
        const bool said = lines.size() == 1 && lines[0].find("memory") != std::string::npos;
        ::_exit(inMemory && said ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run goes on in memory and says so";

    // Gives the owner access again, so the reopening below tests the values and not the
    // permissions.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(aside(1))) << "nothing was moved aside";
    clearLogs();
    Store again(file(), logger());
    EXPECT_EQ(again.getInt("Consent"), 1);
    EXPECT_EQ(again.getInt("ConsentSet"), 1);
    EXPECT_TRUE(logs().empty());
}

}  // namespace
