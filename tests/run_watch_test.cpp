// The run's watch ends a run whose main thread is stuck: here the "main
// thread" is one of the test's own, blocked in a read that only the watch's
// ending lets go.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/driver/RunWatch.h"
#include "platform/engine/Trace.h"

using namespace std::chrono_literals;
using frock::driver::RunWatch;

namespace {

std::vector<nlohmann::json> linesOf(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// A thread stuck in a read until the watch ends the run; the ending it was
// given lets it go.
class StuckThread {
  public:
    StuckThread() {
        EXPECT_EQ(::pipe(fds_), 0);
        thread_ = std::thread([this] {
            char c;
            [[maybe_unused]] const auto n = ::read(fds_[0], &c, 1);
        });
    }
    ~StuckThread() {
        letGo();
        thread_.join();
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    void letGo() {
        const char c = 'x';
        [[maybe_unused]] const auto n = ::write(fds_[1], &c, 1);
    }

  private:
    int fds_[2] = {-1, -1};
    std::thread thread_;
};

class RunWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // As main does first: the signals are the watch's alone, whatever
        // thread a test starts.
        RunWatch::blockStopSignals();
        dir_ = std::filesystem::temp_directory_path() /
               ("frock-watch-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void openTrace(frock::Trace& trace) {
        ASSERT_TRUE(trace.open((dir_ / "trace.jsonl").string()));
        trace.setClock([] { return std::pair{1.5, std::int64_t{90}}; });
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(RunWatchTest, AStuckMainThreadIsEndedWithItsTraceFinished) {
    struct Case {
        const char* what;
        int signal;  // 0: none sent
        bool driven;
        std::chrono::milliseconds stall;
        int status;
        const char* lastButOne;
        bool twice = false;  // a second signal once the first is seen
    };
    const Case cases[] = {
        {"TERM while stuck", SIGTERM, true, 3600s, 128 + SIGTERM, "stopped"},
        {"Ctrl-C while stuck", SIGINT, true, 3600s, 128 + SIGINT, "stopped"},
        {"a driven run that stopped stepping", 0, true, 50ms, 1, "error"},
        // Past its stall time at once, but a child at the window may leave
        // the game alone: only the signal ends it.
        {"a window game left alone", SIGTERM, false, 0ms, 128 + SIGTERM, "stopped"},
        // Out of patience: no grace is waited out.
        {"a second Ctrl-C", SIGINT, true, 3600s, 128 + SIGINT, "stopped", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frock::Trace trace;
        openTrace(trace);
        trace.event("scene", {{"name", "Somewhere"}});
        std::promise<int> ended;
        auto status = ended.get_future();
        {
            StuckThread stuck;
            RunWatch watch({.grace = c.twice ? 3600s : 100ms, .stall = c.stall}, [&](int s) {
                ended.set_value(s);
                stuck.letGo();
            });
            watch.watchTrace(&trace);
            watch.sceneIs("Somewhere");
            watch.stepped(c.driven);
            if (c.signal) {
                ASSERT_EQ(::kill(::getpid(), c.signal), 0);
            }
            if (c.twice) {
                while (watch.stopSignal() == 0) std::this_thread::yield();
                ASSERT_EQ(::kill(::getpid(), c.signal), 0);
            }
            ASSERT_EQ(status.wait_for(60s), std::future_status::ready) << "never ended";
            EXPECT_EQ(status.get(), c.status);
            EXPECT_EQ(watch.stopSignal(), c.signal);
        }
        const auto lines = linesOf(dir_ / "trace.jsonl");
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1]["ev"], c.lastButOne);
        if (c.signal) {
            EXPECT_EQ(lines[1]["signal"], c.signal);
        } else {
            EXPECT_NE(lines[1]["text"].get<std::string>().find("no scene change"),
                      std::string::npos);
        }
        EXPECT_EQ(lines[2]["ev"], "quit");
        EXPECT_EQ(lines[2]["t"], 1.5) << "stamped as the last line the main thread wrote";
        trace.event("scene", {{"name", "Later"}});
        EXPECT_EQ(linesOf(dir_ / "trace.jsonl").size(), 3u) << "nothing after the quit";
    }
}

// The usual end: the main thread sees the signal, finishes the run itself,
// and the watch ends nothing; nor does a main thread that keeps stepping.
TEST_F(RunWatchTest, AMainThreadThatEndsTheRunOrKeepsSteppingIsLeftToIt) {
    int exits = 0;
    frock::Trace trace;
    openTrace(trace);
    {
        RunWatch watch({.grace = 3600s, .stall = 3600s}, [&](int) { ++exits; });
        watch.watchTrace(&trace);
        watch.stepped(true);
        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (watch.stopSignal() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        EXPECT_EQ(watch.stopSignal(), SIGTERM);
        trace.event("quit");
        trace.flush();
        watch.runFinished();
    }
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(linesOf(dir_ / "trace.jsonl").back()["ev"], "quit");

    std::promise<int> ended;
    auto status = ended.get_future();
    {
        RunWatch watch({.grace = 0ms, .stall = 1s}, [&](int s) { ended.set_value(s); });
        // Steps for a while, each far quicker than the stall time, then a
        // signal ends the run: from the signal, not from a stall.
        const auto until = std::chrono::steady_clock::now() + 300ms;
        while (std::chrono::steady_clock::now() < until) watch.stepped(true);
        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
        ASSERT_EQ(status.wait_for(60s), std::future_status::ready);
    }
    EXPECT_EQ(status.get(), 128 + SIGTERM);
}

}  // namespace
