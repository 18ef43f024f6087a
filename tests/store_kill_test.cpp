// The store must keep every write that returned, whenever the game is killed:
// a helper writes the consent keys in a loop and says so after each write,
// and is killed with SIGKILL at random moments, again and again on the same
// file. FROCK_STORE_KILLS sets how many times (FROCK_STORE_KILL_SEED the
// moments).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/Store.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kDefaultKills = 500;
const char* const kKeys[] = {"Consent", "ConsentSet"};

int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// What the helper said before it died.
struct Heard {
    std::optional<int> start;         // the first value it was about to write
    std::map<std::string, int> last;  // the last value of each key whose write returned
    // The write the kill may have cut short: the one after the last it announced.
    std::optional<std::pair<std::string, int>> inFlight;
    std::vector<std::string> problems;
};

Heard parse(const std::string& output) {
    Heard heard;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a line cut off by the kill says nothing
        std::istringstream words(line);
        std::string word;
        int value = 0;
        words >> word;
        if (word == "log") {
            heard.problems.push_back(line);
        } else if (word == "start" && words >> value) {
            heard.start = value;
            heard.inFlight = {kKeys[0], value};
        } else if ((word == kKeys[0] || word == kKeys[1]) && words >> value) {
            heard.last[word] = value;
            heard.inFlight = word == kKeys[0] ? std::pair<std::string, int>{kKeys[1], value}
                                              : std::pair<std::string, int>{kKeys[0], value + 1};
        } else {
            heard.problems.push_back("unexpected line: " + line);
        }
    }
    return heard;
}

// The file as it was left: SQLite's full integrity check and the values,
// read without folding the write-ahead log in, so the next helper finds the
// file exactly as the killed one left it.
struct OnDisk {
    std::string integrity;
    std::map<std::string, int> values;
    std::string error;
};

OnDisk inspect(const fs::path& file) {
    OnDisk disk;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        disk.error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return disk;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    const auto each = [&](const char* sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            disk.error = sqlite3_errmsg(db);
            return;
        }
        int rc = 0;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
        if (rc != SQLITE_DONE) disk.error = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    };
    each("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        disk.integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    // A helper killed while it created the file may leave no table yet.
    each("SELECT name FROM sqlite_master WHERE name = 'prefs'", [&](sqlite3_stmt*) {
        each("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
            disk.values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                sqlite3_column_int(s, 1);
        });
    });
    sqlite3_close(db);
    return disk;
}

class StoreKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("frock-store-kill-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Starts the helper, kills it `after` from its start (or, when `lines`
    // is not negative, from the line it says after opening its store and that
    // many writes), and returns all it said. Counted from the helper's own
    // lines, the kills land among its writes however slowly the disk syncs.
    std::string runAndKill(std::chrono::microseconds after, int lines, int& status) {
        int out[2];
        if (::pipe(out) != 0) ADD_FAILURE() << "no pipe";
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(FROCK_STORE_WRITER, FROCK_STORE_WRITER, file().c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        std::string said;
        char buffer[4096];
        auto deadline = Clock::now() + after;
        bool waiting = lines >= 0;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (!waiting && left.count() <= 0) break;
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, waiting ? 5000 : static_cast<int>(left.count())) <= 0) {
                if (waiting) break;  // the helper never opened its store; reported below
                continue;
            }
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            said.append(buffer, static_cast<std::size_t>(n));
            if (waiting && std::count(said.begin(), said.end(), '\n') > lines) {
                waiting = false;
                deadline = Clock::now() + after;
            }
        }
        // Finer than poll's milliseconds: the last stretch spins.
        while (Clock::now() < deadline) {
        }
        ::kill(child, SIGKILL);
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        ::waitpid(child, &status, 0);
        return said;
    }

    fs::path file() const { return dir_ / "prefs.db"; }

    fs::path dir_;
};

TEST_F(StoreKillTest, EveryWriteThatReturnedOutlivesAKill) {
    const int kills = envInt("FROCK_STORE_KILLS", kDefaultKills);
    const unsigned seed = static_cast<unsigned>(envInt("FROCK_STORE_KILL_SEED", 1));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> micros(0, 6000);
    std::bernoulli_distribution fromOpen(0.7);
    std::uniform_int_distribution<int> writesFirst(0, 3);

    std::map<std::string, int> announced;  // the last write of each key that returned
    int killedWriting = 0;
    for (int round = 1; round <= kills; ++round) {
        const std::chrono::microseconds after(micros(random));
        const int lines = fromOpen(random) ? writesFirst(random) : -1;
        int status = 0;
        const std::string said = runAndKill(after, lines, status);
        const Heard heard = parse(said);
        const std::string where =
            "round " + std::to_string(round) + " of " + std::to_string(kills) + " (seed " +
            std::to_string(seed) + ", killed " + std::to_string(after.count()) + " us after " +
            (lines < 0 ? std::string("starting")
                       : "opening and " + std::to_string(lines) + " writes") +
            ", its last words " + said.substr(said.size() > 80 ? said.size() - 80 : 0) + ")";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << where << ": the helper ended by itself: " << said;
        ASSERT_TRUE(heard.problems.empty()) << where << ": " << heard.problems.front();

        if (!fs::exists(file())) {
            // Killed before its store made the file: nothing can have been written.
            ASSERT_TRUE(heard.last.empty() && announced.empty()) << where << ": the file is gone";
            continue;
        }
        const OnDisk disk = inspect(file());
        ASSERT_TRUE(disk.error.empty()) << where << ": " << disk.error;
        ASSERT_EQ(disk.integrity, "ok") << where;
        if (heard.start) {
            // The helper read what the last one left.
            int highest = 0;
            for (const auto& [key, value] : announced) highest = std::max(highest, value);
            ASSERT_EQ(*heard.start, highest + 1) << where << ": it did not see every earlier write";
        }
        for (const auto& [key, value] : heard.last) announced[key] = value;
        if (!heard.last.empty()) ++killedWriting;
        for (const char* key : kKeys) {
            const auto want = announced.find(key);
            const auto found = disk.values.find(key);
            // The last write that returned, or the one the kill cut short.
            const bool cutShort = heard.inFlight && heard.inFlight->first == key &&
                                  found != disk.values.end() &&
                                  found->second == heard.inFlight->second;
            if (cutShort) {
                announced[key] = found->second;
                continue;
            }
            if (want == announced.end()) {
                EXPECT_EQ(found, disk.values.end())
                    << where << ": \"" << key << "\" was never written";
                continue;
            }
            ASSERT_NE(found, disk.values.end()) << where << ": \"" << key << "\" is gone";
            EXPECT_EQ(found->second, want->second) << where << ": \"" << key << "\"";
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(killedWriting, kills / 4) << "most kills should land among the writes";

    // The game opens what the last kill left without a complaint.
    std::vector<std::string> lines;
    frock::Store store(file(), [&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(lines.empty()) << lines.front();
    for (const char* key : kKeys) {
        const auto want = announced.find(key);
        if (want != announced.end()) {
            EXPECT_EQ(store.getInt(key), want->second) << key;
        }
    }
    EXPECT_FALSE(fs::exists(fs::path(file()) += ".corrupt-1"));
}

}  // namespace
