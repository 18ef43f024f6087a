/*
 * Keeps the process-wide register of scene players, filled by registration objects and read by the
 * driver when it plans a scene, and provides the helpers with which players turn script text and
 * coordinates into commands.
 */
#include "platform/driver/Autoplay.h"

#include <cstdio>
#include <stdexcept>

namespace frock::driver {

// Built on first use, so a registration object in another source file can reach it during static
// initialisation, whatever order those files come in.
Autoplay& Autoplay::instance() {
    static Autoplay a;
    return a;
}

void Autoplay::add(const std::string& scene, ScenePlayer player) {
    players_[scene] = std::move(player);
}

const ScenePlayer* Autoplay::find(const std::string& scene) const {
    auto it = players_.find(scene);
    return it == players_.end() ? nullptr : &it->second;
}

void Autoplay::addBeforeEveryScene(ScenePlayer player) {
    before_.push_back(std::move(player));
}

void Autoplay::addPassing(const std::string& scene) {
    passing_.insert(scene);
}

bool Autoplay::passing(const std::string& scene) const {
    return passing_.count(scene) > 0;
}

std::vector<Command> commands(const std::string& text) {
    auto parsed = parseScript(text);
    if (auto* err = std::get_if<ParseError>(&parsed))
        throw std::logic_error("autoplay script: " + err->message);
    return std::get<Script>(parsed).commands;
}

std::string scriptNumber(float v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

std::string scriptPoint(Vec2 p) {
    return scriptNumber(p.x) + " " + scriptNumber(p.y);
}

}  // namespace frock::driver
