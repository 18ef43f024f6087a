#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace frock {

// A small generator whose numbers are the same on every machine and
// standard library for the same seed (std's distributions are not).
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t next();
    // From lo included to hi excluded; lo when the range is empty.
    int range(int lo, int hi);

  private:
    std::uint64_t s_[4];
};

// Services of the application around the game.
class App {
  public:
    using LogSink = std::function<void(const std::string&)>;
    using UrlSink = std::function<void(const std::string&)>;

    void setHeadless(bool h) { headless_ = h; }
    bool headless() const { return headless_; }
    // Opens a link with the desktop's opener, never through a shell; in a
    // headless run it is only recorded.
    void openUrl(const std::string& url);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // A driver that starts a fresh run after the game quit.
    void clearQuit() { quitRequested_ = false; }

    // Whether any network is reachable: a non-loopback interface that is up
    // with an address, unless overridden by --network.
    bool networkReachable() const;
    void overrideNetwork(std::optional<bool> on) { networkOverride_ = on; }

    int randomRange(int lo, int hi) { return random_.range(lo, hi); }
    void seed(std::uint64_t s) { random_.reseed(s); }

    // A diagnostic line: always in the trace, on stderr only when verbose.
    void log(const std::string& text);
    // A real problem (something missing, unreadable or unwritable): in the
    // trace and on stderr, whoever runs the game needs to hear of it.
    void warn(const std::string& text);
    void setVerbose(bool v) { verbose_ = v; }
    void setLogSink(LogSink s) { logSink_ = std::move(s); }
    void setUrlSink(UrlSink s) { urlSink_ = std::move(s); }

  private:
    bool headless_ = true;
    bool quitRequested_ = false;
    bool verbose_ = false;
    std::optional<bool> networkOverride_;
    Random random_;
    LogSink logSink_;
    UrlSink urlSink_;
};

}  // namespace frock
