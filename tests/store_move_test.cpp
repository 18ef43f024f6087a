// The store moving from where earlier versions kept it to where it lives now,
// on the first start: whole or not at all, with nothing lost, from a folder
// that cannot be written, and with two games starting at once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "StoreChild.h"
#include "TestFolders.h"
#include "platform/store/Store.h"
#include "platform/store/StoreMove.h"

namespace fs = std::filesystem;
using frock::Store;
using frock::store::MoveLock;
using frock::store::moveStoreOnce;

namespace {

const std::map<std::string, int> kStored{{"Consent", 1}, {"ConsentSet", 1}, {"Muted", 1}};

void writeStore(const fs::path& file, const std::map<std::string, int>& values) {
    Store store(file, nullptr);
    for (const auto& [key, value] : values) store.setInt(key, value);
}

std::map<std::string, int> readStore(const fs::path& file) {
    std::map<std::string, int> values;
    Store store(file, nullptr);
    for (const char* key : {"Consent", "ConsentSet", "Muted"})
        if (store.hasKey(key)) values[key] = store.getInt(key);
    return values;
}

// Whether `pid` waits for a flock, as the kernel lists it ("-> FLOCK ... pid").
bool waitsForALock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find("-> FLOCK") != std::string::npos &&
            line.find(" " + std::to_string(pid) + " ") != std::string::npos)
            return true;
    return false;
}

class StoreMove : public ::testing::Test {
  protected:
    fs::path root = freshTestFolder("frock-store-move");
    fs::path from = root / "share" / "frockshop" / "prefs.db";
    fs::path to = root / "state" / "frockshop" / "prefs.db";
    void TearDown() override {
        std::error_code ec;
        fs::permissions(from.parent_path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
};

TEST_F(StoreMove, TheValuesMoveOnceAndTheOldFileGoes) {
    writeStore(from, kStored);
    const auto moved = moveStoreOnce(from, to);
    EXPECT_TRUE(moved.moved);
    EXPECT_EQ(moved.problem, std::nullopt);
    EXPECT_EQ(readStore(to), kStored);
    EXPECT_FALSE(fs::exists(from));
    EXPECT_FALSE(fs::exists(fs::path(to) += ".moving"));

    // Already there: a later start moves nothing, even if an old file came back.
    writeStore(from, {{"Consent", 0}});
    EXPECT_FALSE(moveStoreOnce(from, to).moved);
    EXPECT_EQ(readStore(to), kStored);
}

// The latest values were still in the write-ahead log when the old game was
// killed: they move too.
TEST_F(StoreMove, ValuesStillInTheLogMoveToo) {
    writeStore(from, kStored);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(from.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    sqlite3_exec(db, "UPDATE prefs SET value = 2 WHERE key = 'Muted'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_TRUE(fs::exists(fs::path(from) += "-wal"));
    EXPECT_TRUE(moveStoreOnce(from, to).moved);
    auto expected = kStored;
    expected["Muted"] = 2;
    EXPECT_EQ(readStore(to), expected);
}

// What a move killed part way left beside the new place never becomes the
// store, and the next start moves it whole.
TEST_F(StoreMove, AMoveCutShortLeavesNoHalfStore) {
    writeStore(from, kStored);
    fs::create_directories(to.parent_path());
    std::ofstream(fs::path(to) += ".moving") << "SQLite format 3";  // a copy cut off
    EXPECT_FALSE(fs::exists(to));
    EXPECT_TRUE(moveStoreOnce(from, to).moved);
    EXPECT_EQ(readStore(to), kStored);
    EXPECT_FALSE(fs::exists(fs::path(to) += ".moving"));
}

// An old store in a folder this user may not change (root gives up root to
// see it so) is copied and left as it was.
TEST_F(StoreMove, AReadOnlyOldStoreIsCopiedAndLeftAsItWas) {
    writeStore(from, kStored);
    fs::permissions(root, fs::perms::all);
    fs::create_directories(to.parent_path());
    fs::permissions(to.parent_path(), fs::perms::all);
    fs::permissions(from.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    Child game([&](const Child::Say& say) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 77;
        const auto moved = moveStoreOnce(from, to);
        say(moved.moved ? "moved" : "not moved: " + moved.problem.value_or(""));
        return 0;
    });
    EXPECT_EQ(game.line(), "moved");
    EXPECT_EQ(game.finish().status, 0);
    EXPECT_TRUE(fs::exists(from)) << "it could not be removed, so it stays";
    EXPECT_EQ(readStore(to), kStored);
    fs::permissions(from.parent_path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(readStore(from), kStored);
}

TEST_F(StoreMove, AnOldStoreThatCannotBeReadIsLeftAndSaidSo) {
    fs::create_directories(from.parent_path());
    std::ofstream(from) << "not a database at all, but somebody's notes";
    const auto moved = moveStoreOnce(from, to);
    EXPECT_FALSE(moved.moved);
    ASSERT_TRUE(moved.problem);
    EXPECT_NE(moved.problem->find(from.string()), std::string::npos) << *moved.problem;
    EXPECT_TRUE(fs::exists(from));
    EXPECT_FALSE(fs::exists(to));
    EXPECT_FALSE(fs::exists(fs::path(to) += ".moving"));
}

// A second game starting while the first moves the store waits for it, then
// finds the store moved, and what the first wrote there since stays.
TEST_F(StoreMove, ASecondGameWaitsForTheFirstsMoveAndKeepsWhatItWrote) {
    writeStore(from, kStored);
    fs::create_directories(to.parent_path());
    Gate go;
    Child second([&](const Child::Say& say) {
        go.wait();
        const auto moved = moveStoreOnce(from, to);
        say(moved.moved ? "moved" : "found it moved");
        return 0;
    });
    // Taken after the fork: a child holding a copy of the lock's file would hold the lock.
    std::optional<MoveLock> first(std::in_place, to.parent_path());  // the first game, moving
    ASSERT_TRUE(first->held());
    go.open();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!waitsForALock(second.pid()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(waitsForALock(second.pid())) << "the second game never waited";
    // The first game's move done, it plays on and writes.
    auto written = kStored;
    written["Muted"] = 0;
    writeStore(to, written);
    first.reset();
    EXPECT_EQ(second.line(), "found it moved");
    EXPECT_EQ(second.finish().status, 0);
    EXPECT_EQ(readStore(to), written);
}

// Two games let go at the same moment: one moves the store, the other finds it
// moved, and the values are the old ones.
TEST_F(StoreMove, TwoGamesStartingAtOnceMoveItOnce) {
    writeStore(from, kStored);
    Gate go;
    auto game = [&](const Child::Say& say) {
        go.wait();
        const auto moved = moveStoreOnce(from, to);
        say(moved.problem ? *moved.problem : moved.moved ? "moved" : "found it moved");
        return 0;
    };
    Child a(game), b(game);
    go.open();
    std::multiset<std::string> said{a.line(), b.line()};
    EXPECT_EQ(said, (std::multiset<std::string>{"found it moved", "moved"}));
    EXPECT_EQ(a.finish().status, 0);
    EXPECT_EQ(b.finish().status, 0);
    EXPECT_EQ(readStore(to), kStored);
}

}  // namespace
