#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestGame.h"
#include "platform/ads/OfflineAdService.h"

// The calls the game made on the advertising service, as "initialise",
// "show_banner" ...
inline std::vector<std::string> adCalls(const std::string& trace) {
    std::vector<std::string> out;
    for (const auto& j : traceEvents(trace, "ads")) out.push_back(j["op"].get<std::string>());
    return out;
}

// Puts our own network behind the seam, as the game binary does: with its
// house adverts (--ads house), or as a desktop has it, with none.
inline frock::OfflineAdService& installOfflineAds(TestGame& g, bool fill = true,
                                                  bool houseAdverts = true) {
    frock::OfflineAdService::Settings s;
    s.fill = fill;
    s.houseAdverts = houseAdverts;
    auto service = std::make_unique<frock::OfflineAdService>(
        g.engine().store(), g.engine().trace(), g.engine().app(),
        std::filesystem::path(FROCK_TEST_ASSETS) / "art", s);
    frock::OfflineAdService& ref = *service;
    g.engine().setAdService(std::move(service));
    return ref;
}

// A finger tap on a shown object through the engine's input, as a child's.
inline void tapObject(TestGame& g, const std::string& name) {
    frock::Object* o = g.world().find(name);
    ASSERT_NE(o, nullptr) << name << " is not on screen";
    const frock::Vec2 p = g.engine().screenPointOf(*o);
    g.engine().input().push(frock::Input::Kind::Press, p);
    g.frames(1);
    g.engine().input().push(frock::Input::Kind::Release, p);
    g.frames(1);
}

inline bool shown(TestGame& g, const std::string& name) {
    return g.world().find(name) != nullptr;
}

inline int countLog(const std::string& trace, const std::string& text) {
    int n = 0;
    for (const auto& j : traceEvents(trace, "log")) n += j["text"] == text;
    return n;
}
