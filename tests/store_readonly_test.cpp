// A store the game may read but not write: on a read-only medium, or in a
// folder or file another user owns. Its values are still read (the privacy
// popup does not come back, mute is remembered), this run's changes are kept
// in memory and the log says why, once.
//
// Each case runs in a forked child, since root ignores permission bits: the
// child gives up root for an unprivileged user, or mounts the store's folder
// read-only in a mount namespace of its own (with a user namespace when not
// root), where even root cannot write it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StoreChild.h"
#include "TestFolders.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;
using frock::Store;

namespace {

constexpr int kCannotSetUp = 77;  // the child could not make the store read-only
constexpr uid_t kNobody = 65534;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeText(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// In the child: the user a folder of root's does not belong to. Without root the child
// already is one.
bool becomeAnotherUser() {
    return ::geteuid() != 0 || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

// In the child: `folder` mounted read-only where only this child sees it.
bool mountReadOnly(const fs::path& folder) {
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return false;
    } else {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map",
                       std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map",
                       std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
               0;
}

struct Way {
    const char* name;
    // In the test: the folder's or file's permissions; `file` may not exist yet.
    void (*prepare)(const fs::path& folder, const fs::path& file);
    // In the child: false when this machine cannot do it.
    bool (*enter)(const fs::path& folder);
    const char* reason;  // what the log must say the system answered
};

void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

void folderMayNotBeWritten(const fs::path& folder, const fs::path&) {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
}

void fileMayNotBeWritten(const fs::path& folder, const fs::path& file) {
    // The folder open to all: only the file is out of bounds.
    fs::permissions(folder, fs::perms::all);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        fs::permissions(fs::path(file) += suffix,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, ec);
    }
}

void leaveAsItIs(const fs::path&, const fs::path&) {}

const Way kAnotherUsersFolder{"AnotherUsersFolder", folderMayNotBeWritten,
                              [](const fs::path&) { return becomeAnotherUser(); },
                              "Permission denied"};
const Way kAnotherUsersFile{"AnotherUsersFile", fileMayNotBeWritten,
                            [](const fs::path&) { return becomeAnotherUser(); },
                            "Permission denied"};
const Way kReadOnlyMount{"ReadOnlyMount", leaveAsItIs, mountReadOnly, "Read-only file system"};

class StoreReadOnly : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = freshTestFolder("frock-store-readonly");
        fs::create_directories(folder());
        // Another user must reach the folder.
        fs::permissions(root_, fs::perms::all);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    fs::path folder() const { return root_ / "saves"; }

    // Runs `body` in a child that entered `way`; what the child said, a line each, or
    // nothing after skipping the test where this machine cannot take that way.
    std::vector<std::string> runAs(const Way& way,
                                   const std::function<void(const Child::Say&)>& body) {
        Child child([&](const Child::Say& say) {
            if (!way.enter(folder())) return kCannotSetUp;
            body(say);
            return 0;
        });
        const Child::Result result = child.finish();
        if (result.status == kCannotSetUp) {
            skipped_ = true;
            return {};
        }
        EXPECT_EQ(result.status, 0) << result.said;
        std::vector<std::string> lines;
        std::istringstream in(result.said);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path root_;
    bool skipped_ = false;
};

const std::map<std::string, int> kStored{{"Consent", 1}, {"ConsentSet", 1}, {"Muted", 1}};

// What a game left in the store's file.
struct Leaving {
    const char* name;
    void (*make)(const fs::path& file);
};

void closedCleanly(const fs::path& file) {
    Store store(file, nullptr);
    for (const auto& [key, value] : kStored) store.setInt(key, value);
}

// Killed before it closed: the latest values are still in the -wal file.
void killedWhileRunning(const fs::path& file) {
    closedCleanly(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    sqlite3_exec(db, "UPDATE prefs SET value = 2 WHERE key = 'Muted'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Case {
    Way way;
    Leaving leaving;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.way.name << "/" << c.leaving.name;
}

class StoreReadOnlyValues : public StoreReadOnly, public ::testing::WithParamInterface<Case> {};

TEST_P(StoreReadOnlyValues, AreReadAndThisRunsChangesStayInMemory) {
    const auto [way, leaving] = GetParam();
    const fs::path file = folder() / "prefs.db";
    leaving.make(file);
    std::map<std::string, int> expected = kStored;
    if (fs::exists(fs::path(file) += "-wal")) expected["Muted"] = 2;
    // The -shm file is SQLite's scratch index of the log, which a reader may rebuild; the
    // data is in the others.
    std::map<std::string, std::string> before;
    for (const fs::path& f : fs::directory_iterator(folder()))
        if (!f.string().ends_with("-shm")) before[f.string()] = readBytes(f);
    way.prepare(folder(), file);

    const std::vector<std::string> said = runAs(way, [&](const Child::Say& say) {
        std::vector<std::string> logged;
        Store store(file, [&](const std::string& line) { logged.push_back(line); });
        for (const auto& [key, value] : kStored) say(key + " " + std::to_string(store.getInt(key)));
        for (int value : {0, 1, 0}) store.setInt("Muted", value);
        store.setInt("LayoutSheet", 3);
        store.flush();
        say("then Muted " + std::to_string(store.getInt("Muted")) + ", LayoutSheet " +
            std::to_string(store.getInt("LayoutSheet")) +
            (store.keepsAcrossStarts() ? ", kept" : ", for this run only"));
        store.close();
        for (const std::string& line : logged) say("log " + line);
    });
    if (skipped_) GTEST_SKIP() << "this machine cannot make a read-only mount";

    std::vector<std::string> expectedStart;
    for (const auto& [key, value] : expected)
        expectedStart.push_back(key + " " + std::to_string(value));
    expectedStart.push_back("then Muted 0, LayoutSheet 3, for this run only");
    ASSERT_EQ(said.size(), expectedStart.size() + 1) << ::testing::PrintToString(said);
    EXPECT_EQ(std::vector<std::string>(said.begin(), said.end() - 1), expectedStart);
    const std::string& log = said.back();
    EXPECT_EQ(log.rfind("log ", 0), 0u) << log;
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    EXPECT_NE(log.find(way.reason), std::string::npos) << log;

    // Nothing was touched, and the values are there for the next run that may write.
    for (const auto& [path, bytes] : before) EXPECT_TRUE(readBytes(path) == bytes) << path;
    fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    std::vector<std::string> lines;
    Store later(file, [&](const std::string& line) { lines.push_back(line); });
    for (const auto& [key, value] : expected) EXPECT_EQ(later.getInt(key), value) << key;
    EXPECT_FALSE(later.hasKey("LayoutSheet"));
    EXPECT_TRUE(later.keepsAcrossStarts());
    EXPECT_TRUE(lines.empty()) << lines.front();
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreReadOnlyValues,
    ::testing::Values(Case{kAnotherUsersFolder, {"ClosedCleanly", closedCleanly}},
                      Case{kAnotherUsersFolder, {"KilledWhileRunning", killedWhileRunning}},
                      Case{kAnotherUsersFile, {"ClosedCleanly", closedCleanly}},
                      Case{kReadOnlyMount, {"ClosedCleanly", closedCleanly}},
                      Case{kReadOnlyMount, {"KilledWhileRunning", killedWhileRunning}}),
    [](const auto& info) {
        return std::string(info.param.way.name) + "_" + info.param.leaving.name;
    });

std::string garbage(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    return bytes;
}

class StoreReadOnlyFolder : public StoreReadOnly, public ::testing::WithParamInterface<Way> {};

// No store yet, or a damaged one: with nowhere to write, nothing is made and the damaged
// file is not moved aside; the run goes on in memory.
TEST_P(StoreReadOnlyFolder, LeavesEverythingInPlace) {
    const fs::path fresh = folder() / "prefs.db";
    const fs::path broken = folder() / "broken.db";
    std::ofstream(broken, std::ios::binary) << garbage(1000);
    GetParam().prepare(folder(), fresh);

    const std::vector<std::string> said = runAs(GetParam(), [&](const Child::Say& say) {
        for (const fs::path& path : {fresh, broken}) {
            std::vector<std::string> logged;
            Store store(path, [&](const std::string& line) { logged.push_back(line); });
            store.setInt("Consent", 1);
            store.flush();
            say(path.filename().string() + " reads " + std::to_string(store.getInt("Consent")) +
                ", logged " + std::to_string(logged.size()) +
                (store.keepsAcrossStarts() ? ", kept" : ""));
            for (const std::string& line : logged) say("log " + line);
        }
    });
    if (skipped_) GTEST_SKIP() << "this machine cannot make a read-only mount";

    ASSERT_EQ(said.size(), 4u) << ::testing::PrintToString(said);
    EXPECT_EQ(said[0], "prefs.db reads 1, logged 1");
    EXPECT_NE(said[1].find(fresh.string()), std::string::npos) << said[1];
    EXPECT_NE(said[1].find(GetParam().reason), std::string::npos) << said[1];
    EXPECT_EQ(said[2], "broken.db reads 1, logged 1");
    EXPECT_NE(said[3].find(broken.string()), std::string::npos) << said[3];
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(readBytes(broken), garbage(1000));
    EXPECT_FALSE(fs::exists(fs::path(broken) += ".corrupt-1"));
}

INSTANTIATE_TEST_SUITE_P(Store, StoreReadOnlyFolder,
                         ::testing::Values(kAnotherUsersFolder, kReadOnlyMount),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
