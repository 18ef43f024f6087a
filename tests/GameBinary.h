#pragma once

// Runs the game binary (FROCK_GAME_BINARY) as a shell or CI runs it, in a
// folder of its own, and keeps what the run left behind.
//
//   GameBinary game;                                  // a fresh folder
//   GameRun r = game.run({"--seed", "3"}, "wait 4\nstate\nquit\n");
//   EXPECT_EQ(r.status, 0) << r.err;
//   EXPECT_EQ(r.sceneNames()[2], "1.MainScene");
//
// run() passes, in this order: --headless --network off, --data-dir
// <folder>/data, --pictures-dir <folder>/Pictures/Frockshop, --trace
// <folder>/trace.jsonl, --script <folder>/script.txt (only when a script is
// given), then the test's own arguments. The game takes the last of a
// repeated option, so a test's own --network or --trace wins. runExactly()
// passes the test's arguments and nothing else.
//
// The data folder lives as long as the GameBinary, so a second run sees what
// the first stored (as a second start of the game on a phone does);
// freshData() empties it for a first start.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/driver/Plan.h"

extern char** environ;

// A built-in player's plan as the script lines the binary reads.
inline std::string scriptOf(const frock::driver::Plan& plan) {
    return frock::driver::writeScript(plan.commands());
}

// What one run left: its exit status (or 128 + the signal that ended it),
// what it wrote to stdout and stderr, and its trace.
struct GameRun {
    int status = -1;
    std::string out, err;
    // Every line of the trace, parsed; a line that is not JSON is kept as a
    // string so a test can see it.
    std::vector<nlohmann::json> trace;

    // The trace events of one kind, in order.
    std::vector<nlohmann::json> events(const std::string& ev) const {
        std::vector<nlohmann::json> found;
        for (const auto& j : trace)
            if (j.is_object() && j.value("ev", "") == ev) found.push_back(j);
        return found;
    }
    // The scenes that started, in order.
    std::vector<std::string> sceneNames() const {
        std::vector<std::string> names;
        for (const auto& j : events("scene")) names.push_back(j["name"]);
        return names;
    }
    // The Scene numbers the game asked the loading screen for, in order.
    std::vector<int> sceneNumbers() const {
        std::vector<int> numbers;
        for (const auto& j : events("load_scene")) numbers.push_back(j["number"]);
        return numbers;
    }
};

class GameBinary {
  public:
    GameBinary() {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("frock-binary-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
    }
    ~GameBinary() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    GameBinary(const GameBinary&) = delete;
    GameBinary& operator=(const GameBinary&) = delete;

    // The run's own folder; a test may put files there for its arguments.
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path dataDir() const { return dir_ / "data"; }
    std::filesystem::path picturesDir() const { return dir_ / "Pictures" / "Frockshop"; }
    std::filesystem::path tracePath() const { return dir_ / "trace.jsonl"; }

    void freshData() {
        std::filesystem::remove_all(dir_ / "data");
        std::filesystem::create_directories(dir_ / "data");
    }

    GameRun run(std::vector<std::string> args, const std::string& script = {}) {
        if (!script.empty()) {
            std::ofstream(dir_ / "script.txt") << script;
            args.insert(args.begin(), {"--script", (dir_ / "script.txt").string()});
        }
        return finish(start(std::move(args)));
    }

    GameRun runExactly(std::vector<std::string> args) {
        return finish(startExactly(std::move(args)));
    }

    // The same, left running: a test that signals the run or watches it
    // from outside starts it here and collects it with finish().
    pid_t start(std::vector<std::string> args) {
        std::vector<std::string> all = {
            "--headless",           "--network",        "off",
            "--data-dir",           dataDir().string(), "--pictures-dir",
            picturesDir().string(), "--trace",          tracePath().string()};
        all.insert(all.end(), args.begin(), args.end());
        return startExactly(all);
    }
    pid_t startExactly(std::vector<std::string> args) {
        std::filesystem::remove(tracePath());
        args.insert(args.begin(), FROCK_GAME_BINARY);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = (dir_ / "stdout.txt").string();
        const std::string err = (dir_ / "stderr.txt").string();
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&files);
        return pid;
    }
    GameRun finish(pid_t pid) { return finishWithin(pid, std::nullopt); }
    // The same, for a run that might never end by itself: one still going
    // after `limit` is killed, and its status says SIGKILL.
    GameRun finishWithin(pid_t pid, std::optional<std::chrono::milliseconds> limit) {
        GameRun r;
        if (pid < 0) {
            r.err = std::string("cannot start ") + FROCK_GAME_BINARY;
            return r;
        }
        int status = 0;
        if (limit) {
            const auto until = std::chrono::steady_clock::now() + *limit;
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() >= until) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } else {
            waitpid(pid, &status, 0);
        }
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = read(dir_ / "stdout.txt");
        r.err = read(dir_ / "stderr.txt");
        std::ifstream trace(tracePath());
        for (std::string line; std::getline(trace, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            r.trace.push_back(j.is_discarded() ? nlohmann::json(line) : j);
        }
        return r;
    }

  private:
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path dir_;
};
