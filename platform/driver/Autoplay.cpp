/*
 * Holds players by scene name in one instance built on first use, so static registration objects
 * in other files can fill it whatever order they initialise in; adding a scene twice keeps the
 * later player.
 */
#include "platform/driver/Autoplay.h"

namespace frock::driver {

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

}  // namespace frock::driver
