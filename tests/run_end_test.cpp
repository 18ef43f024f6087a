#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "GameBinary.h"

namespace fs = std::filesystem;

namespace {

// How a whole run of the game binary ends, as a shell or CI sees it.
class RunEnd : public ::testing::Test {
  protected:
    GameBinary game;
    fs::path dir = game.dir();

    int run(const std::string& script, std::vector<std::string> more = {}) {
        last_ = game.run(std::move(more), script);
        return last_.status;
    }
    const std::string& err() const { return last_.err; }
    std::vector<nlohmann::json> traceLines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(game.tracePath());
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
            out.push_back(j);
        }
        return out;
    }

  private:
    GameRun last_;
};

TEST_F(RunEnd, AScriptLineThatFailsNamesItsLineAndTheRunFails) {
    std::ofstream(dir / "not-a-folder") << "x";
    struct Case {
        const char* script;
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {"wait 1\ntap Nobody\nwait 1\n", {}, "script line 2"},
        {"wait 0.5\nwait 0.5\ndrag \"No Such Tool\" 0.5\n", {}, "script line 3"},
        {"wait 0.1\nshot x\n",
         {"--screenshot-dir", (dir / "not-a-folder").string()},
         "script line 2"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(run(c.script, c.args), 0) << c.script;
        EXPECT_NE(err().find(c.says), std::string::npos) << c.script;
    }
    EXPECT_EQ(run("wait 1\ninspect Nobody\nwait 1\n"), 0) << "asking is no failure";
}

// A runaway line is quoted by its start and its size, never echoed whole.
TEST_F(RunEnd, AHugeLineIsQuotedShort) {
    const std::string huge(10'000'000, 'x');
    for (const std::string& script : {"wait 0.1\n" + huge + "\n", "wait 0.1\ntap " + huge + "\n"}) {
        EXPECT_NE(run(script), 0);
        EXPECT_LT(err().size(), 1000u);
        EXPECT_NE(err().find("10000000 bytes"), std::string::npos) << err();
        if (fs::exists(game.tracePath())) {
            EXPECT_LT(fs::file_size(game.tracePath()), 100'000u);
        }
    }
}

TEST_F(RunEnd, ATraceThatCannotBeWrittenIsSaidAndTheRunFails) {
    fs::create_directories(dir / "a-folder");
    for (const fs::path& trace :
         {fs::path("/dev/full"), dir / "a-folder", dir / "no-such-folder" / "trace.jsonl"}) {
        EXPECT_EQ(run("wait 3\n", {"--trace", trace.string()}), 1) << trace;
        EXPECT_NE(err().find("cannot write the trace"), std::string::npos)
            << trace << ": " << err();
    }
}

// A disk that fills while a shot is written: the run fails, and no picture
// cut short (or empty) is left under the shot's name. A limit on the size
// of the files the game may write stands in for the full disk; the trace
// and the settings stay well under it.
TEST_F(RunEnd, AShotOnAFullDiskFailsTheRunAndLeavesNoPicture) {
    const fs::path shots = dir / "shots";
    fs::create_directories(shots);
    std::ofstream(dir / "shot.txt") << "wait 0.5\nshot title\nwait 0.5\n";
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    rlimit small = was;
    small.rlim_cur = 64 * 1024;
    // Past the limit a write fails, as on a full disk, rather than the
    // signal ending the game; both pass to the game when it starts.
    const auto onBigFile = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const pid_t pid =
        game.start({"--script", (dir / "shot.txt").string(), "--screenshot-dir", shots.string()});
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, onBigFile);
    ASSERT_GT(pid, 0);
    const GameRun r = game.finish(pid);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("could not take the screenshot"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("cannot write the trace"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(shots / "title.png"));
    EXPECT_TRUE(fs::is_empty(shots)) << "nothing half-written left beside it";
}

// A text that is not UTF-8, from a script line or a folder's name, is written
// into the trace, never the end of the run.
TEST_F(RunEnd, TextsThatAreNotUtf8KeepTheTraceWhole) {
    const std::string latin1 = "Caf\xe9";
    EXPECT_NE(run("wait 0.5\ntap \"" + latin1 + "\"\nwait 0.5\n"), 0);
    const auto lines = traceLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["ev"], "quit");
    bool named = false;
    for (const auto& j : lines)
        if (j["ev"] == "error")
            named = j["text"].get<std::string>().find("Caf") != std::string::npos;
    EXPECT_TRUE(named);

    fs::create_directories(dir / latin1);
    EXPECT_EQ(run("wait 0.5\n", {"--screenshot-dir", (dir / latin1).string()}), 0);
    EXPECT_EQ(traceLines().back()["ev"], "quit");
}

// A long run that keeps moving between scenes, so nothing else ends it soon.
std::string longScript() {
    std::string script;
    for (int i = 0; i < 5000; ++i) script += "wait 60\ngoto " + std::to_string(i % 2) + "\n";
    return script;
}

// Waits for a sign from a run, not for a time: false if it never came.
bool waitFor(const std::function<bool()>& sign) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!sign()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(RunEnd, SignalsStopARunWithItsTraceFinished) {
    std::ofstream(dir / "long.txt") << longScript();
    for (int sig : {SIGTERM, SIGINT}) {
        const pid_t pid = game.start({"--script", (dir / "long.txt").string()});
        ASSERT_GT(pid, 0);
        // Under way once its trace has begun.
        ASSERT_TRUE(waitFor([&] {
            std::error_code ec;
            const auto size = fs::file_size(game.tracePath(), ec);
            return !ec && size > 0;
        }));
        ASSERT_EQ(kill(pid, sig), 0);
        EXPECT_EQ(game.finishWithin(pid, std::chrono::seconds(60)).status, 128 + sig);
        const auto lines = traceLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["ev"], "quit") << "signal " << sig;
    }
}

// A signal in the first moments of a run, while libraries start and the
// first scene loads, is not lost to a handler that one of them installs.
TEST_F(RunEnd, ASignalAtAnyMomentOfTheStartEndsTheRun) {
    std::ofstream(dir / "long.txt") << longScript();
    for (int i = 0; i < 30; ++i) {
        const int sig = i % 2 ? SIGINT : SIGTERM;
        const auto after = std::chrono::milliseconds(3 * i);
        SCOPED_TRACE("signal " + std::to_string(sig) + " " + std::to_string(after.count()) +
                     " ms after the start");
        // A lost signal leaves the run to its time limit, and a status of 0.
        const pid_t pid =
            game.start({"--script", (dir / "long.txt").string(), "--max-time", "600"});
        ASSERT_GT(pid, 0);
        // The moment is what is tested, so no sign of readiness is awaited.
        std::this_thread::sleep_for(after);
        ASSERT_EQ(kill(pid, sig), 0);
        EXPECT_EQ(game.finishWithin(pid, std::chrono::seconds(60)).status, 128 + sig);
        // No trace at all: the signal came before the game began.
        if (fs::exists(game.tracePath())) {
            const auto lines = traceLines();
            ASSERT_FALSE(lines.empty()) << "a trace begun and never finished";
            EXPECT_EQ(lines.back()["ev"], "quit");
        }
    }
}

// A trace read through a pipe whose reader has stopped reading: the game
// is stuck in a write, and a signal still ends it, without the lines that
// no longer fit.
TEST_F(RunEnd, ARunStuckWritingItsTraceIsEndedByASignal) {
    // Each state line is a long one: the pipe fills within seconds of game time.
    std::string script;
    for (int i = 0; i < 2000; ++i) script += "wait 0.5\nstate\n";
    std::ofstream(dir / "long.txt") << script;
    const fs::path fifo = dir / "trace.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const pid_t pid =
        game.start({"--script", (dir / "long.txt").string(), "--trace", fifo.string()});
    ASSERT_GT(pid, 0);
    // The kernel says where the main thread sleeps: in the pipe's write.
    const fs::path wchan = "/proc/" + std::to_string(pid) + "/wchan";
    ASSERT_TRUE(waitFor([&] {
        std::ifstream in(wchan);
        std::string where;
        return std::getline(in, where) && where.find("pipe_write") != std::string::npos;
    })) << "the game never blocked writing its trace";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const GameRun r = game.finishWithin(pid, std::chrono::seconds(60));
    ::close(reader);
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    EXPECT_NE(r.err.find("the trace could not be finished"), std::string::npos) << r.err;
}

// An assets folder the game cannot use is said, with status 2, never
// thrown out of the game as an abort.
TEST_F(RunEnd, AnAssetsFolderThatCannotBeUsedIsSaid) {
    fs::create_directories(dir / "locked" / "scenes");
    fs::permissions(dir / "locked", fs::perms::none);
    fs::create_symlink(dir / "loop-b", dir / "loop-a");
    fs::create_symlink(dir / "loop-a", dir / "loop-b");
    std::string deep = dir.string();
    while (deep.size() < 5000) deep += "/very-long-folder-name";
    struct Case {
        fs::path assets;
        const char* says;
    };
    std::vector<Case> cases = {
        {dir / "no-such-folder", "no-such-folder"},
        {dir / "loop-a", "loop-a"},
        {deep, "very-long-folder-name"},
    };
    // Permissions do not hold back the superuser.
    if (::geteuid() != 0) cases.push_back({dir / "locked", "locked"});
    for (const Case& c : cases) {
        EXPECT_EQ(run("wait 1\n", {"--assets", c.assets.string()}), 2) << c.says << ": " << err();
        EXPECT_NE(err().find(c.says), std::string::npos) << err();
        EXPECT_NE(err().find("--assets"), std::string::npos) << err();
        EXPECT_LT(err().size(), 500u) << "a long path is quoted short";
    }
    fs::permissions(dir / "locked", fs::perms::owner_all);
}

// The built-in player's taps on the animals once went missing on some seeds
// and the run waited in the selection for ever.
TEST_F(RunEnd, TheBuiltInPlayerGetsPastTheSelectionOnEverySeed) {
    for (const char* seed : {"7", "10", "12", "19"}) {
        game.freshData();
        EXPECT_EQ(run("", {"--autoplay=3", "--seed", seed}), 0) << "seed " << seed << ": " << err();
        int shops = 0;
        for (const auto& j : traceLines())
            shops += j["ev"] == "scene" && j["name"] == "3.TailorShopScene";
        EXPECT_EQ(shops, 3) << "seed " << seed;
    }
}

// The privacy popup holds game time in the menu; a script that only waits
// there never moves on, and the watchdog ends the run.
TEST_F(RunEnd, ADrivenRunWithNoSceneChangeIsEndedAsStuck) {
    EXPECT_NE(run("wait 200\n", {"--network", "on"}), 0);
    EXPECT_NE(err().find("no scene change"), std::string::npos);
    const auto lines = traceLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back()["ev"], "quit");
    EXPECT_LT(lines.back()["t"].get<double>(), 200) << "ended before the script's end";
}

}  // namespace
