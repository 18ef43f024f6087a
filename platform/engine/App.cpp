#include "platform/engine/App.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <iostream>
#include <thread>

extern char** environ;

namespace frock {

namespace {
// Moves x on by reference, so reseed's four calls yield four different words. The state therefore
// can't be all zero, from which next() would give zero for ever.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::reseed(std::uint64_t seed) {
    for (auto& s : s_) s = splitmix(seed);
}

// xoshiro256**
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened before subtracting, so a span wider than an int does not overflow.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span. For span 10 it is UINT64_MAX - 5, so the top six values are
    // drawn again.
    std::uint64_t v;
    do v = next();
    while (v >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(v % span));
}

void App::openUrl(const std::string& url) {
    if (urlSink_) urlSink_(url);
    if (headless_) return;
#ifdef __EMSCRIPTEN__
    // A new tab, which knows nothing of the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
#else
    // argv straight to the opener: the link is one argument and nothing in
    // it can become a command.
    std::string opener = "xdg-open";
    char* argv[] = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
    // The game keeps its stop signals blocked for its watch; the opener and
    // the browser it starts must end on them as any program does.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, opener.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        warn("could not start xdg-open for " + url);
        return;
    }
    // Reap it without waiting: the opener forks the browser and exits.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
#endif
}

bool App::networkReachable() const {
    if (networkOverride_) return *networkOverride_;
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        if (!i->ifa_addr) continue;
        const int fam = i->ifa_addr->sa_family;
        if (fam != AF_INET && fam != AF_INET6) continue;
        const unsigned flags = i->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
#endif
}

void App::log(const std::string& text) {
    if (verbose_) std::cerr << text << '\n';
    if (logSink_) logSink_(text);
}

void App::warn(const std::string& text) {
    std::cerr << text << '\n';
    if (logSink_) logSink_(text);
}

}  // namespace frock
