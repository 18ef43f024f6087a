// Two copies of the game on one phone share one store: each writes while the
// other does, and neither may lose a write or hold its screen waiting.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StoreChild.h"
#include "TestFolders.h"
#include "platform/store/Store.h"

namespace fs = std::filesystem;
using frock::Store;

namespace {

// Gives each test a folder of its own and reads results back through a newly opened Store, so a
// check sees what reached the file and not what some writer still holds in memory.
class StoreSharing : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = freshTestFolder("frock-store-sharing"); }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file() const { return dir_ / "prefs.db"; }

    // What a store opened now reads, and anything it logs on the way.
    std::map<std::string, int> valuesNow(const std::vector<std::string>& keys,
                                         std::vector<std::string>& lines) const {
        Store store(file(), [&](const std::string& line) { lines.push_back(line); });
        std::map<std::string, int> values;
        // An absent key is left out of the map instead of reading as 0, so comparing whole maps
        // also catches a write that never arrived.
        for (const std::string& key : keys)
            if (store.hasKey(key)) values[key] = store.getInt(key);
        return values;
    }

    fs::path dir_;
};

std::string gameKey(int game) {
    return "game " + std::to_string(game);
}

struct Crowd {
    const char* name;
    int games;
    int rounds;  // each round toggles the shared mute and counts the game's own key up
    bool storeMadeBefore;
};

void PrintTo(const Crowd& crowd, std::ostream* out) {
    *out << crowd.name;
}

class StoreCrowd : public StoreSharing, public ::testing::WithParamInterface<Crowd> {};

TEST_P(StoreCrowd, GamesWritingTogetherLoseNoWrite) {
    const Crowd crowd = GetParam();
    // The temporary store closes at the end of this statement, so the file is complete before a
    // child starts. Without it the children also race to create the file.
    if (crowd.storeMadeBefore) Store(file(), nullptr).setInt("Muted", 0);
    Gate go;
    std::vector<std::unique_ptr<Child>> games;
    for (int game = 0; game < crowd.games; ++game)
        games.push_back(std::make_unique<Child>([&, game](const Child::Say& say) {
            // Each child stops here until the gate opens, so the games open the store at about the
            // same moment instead of one after another.
            go.wait();
            Store store(file(), [&](const std::string& line) { say("log " + line); });
            for (int round = 1; round <= crowd.rounds; ++round) {
                // Ends on rounds % 2: 1500, 250 and 40 rounds all leave 0, whichever game writes
                // last, so the shared key has one right answer.
                store.setInt("Muted", round % 2);
                store.setInt(gameKey(game), round);
                // A child's taps come far apart: each round is a transaction of its own.
                store.flush();
            }
            return 0;
        }));
    go.open();
    std::vector<std::string> keys{"Muted"};
    for (int game = 0; game < crowd.games; ++game) {
        ASSERT_TRUE(games[static_cast<std::size_t>(game)]->started());
        const Child::Result result = games[static_cast<std::size_t>(game)]->finish();
        EXPECT_EQ(result.status, 0) << gameKey(game);
        // A child speaks only when its store logs, so an empty answer means that its store had
        // nothing to report.
        EXPECT_EQ(result.said, "") << gameKey(game) << " complained";
        keys.push_back(gameKey(game));
    }

    std::vector<std::string> lines;
    const std::map<std::string, int> values = valuesNow(keys, lines);
    EXPECT_TRUE(lines.empty()) << lines.front();
    std::map<std::string, int> expected{{"Muted", crowd.rounds % 2}};
    for (int game = 0; game < crowd.games; ++game) expected[gameKey(game)] = crowd.rounds;
    EXPECT_EQ(values, expected);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreCrowd,
                         ::testing::Values(Crowd{"TwoGames", 2, 1500, true},
                                           Crowd{"TwelveGames", 12, 250, true},
                                           Crowd{"TwelveGamesFirstStartedTogether", 12, 40, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreSharing, AWriteDuringAnotherGamesLongWriteNeitherWaitsNorIsLost) {
    Store(file(), nullptr).setInt("Muted", 0);
    Gate release;
    Child other([&](const Child::Say& say) {
        sqlite3* db = nullptr;
        if (sqlite3_open(file().c_str(), &db) != SQLITE_OK) return 1;
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
        // Said only once the write lock is held, so the test cannot open its store too early.
        say("locked");
        // Long enough that only a write made to wait for this lock runs it out.
        const bool told = release.wait(30'000);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        say(told ? "released when told" : "released on its own");
        return 0;
    });
    ASSERT_EQ(other.line(), "locked");

    std::vector<std::string> lines;
    {
        Store store(file(), [&](const std::string& line) { lines.push_back(line); });
        store.setInt("Muted", 1);
        EXPECT_EQ(store.getInt("Muted"), 1) << "read back at once, before it can be in the file";
        // The gate opens only after setInt and getInt have returned. Had either waited for the
        // lock, the child would have sat out its 30 seconds and answered "released on its own".
        release.open();
        EXPECT_EQ(other.line(), "released when told") << "the write waited for the lock";
    }
    // By now the store's block has ended, with the lock already given back, so the value must be
    // in the file for the fresh store below.
    EXPECT_EQ(other.finish().status, 0);
    EXPECT_TRUE(lines.empty()) << lines.front();
    std::vector<std::string> later;
    EXPECT_EQ(valuesNow({"Muted"}, later), (std::map<std::string, int>{{"Muted", 1}}));
}

}  // namespace
