#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/driver/Plan.h"
#include "platform/engine/App.h"

namespace frock {
class Engine;
}

namespace frock::driver {

// How the built-in player plays one scene: the moves to make once the scene
// has started, choices drawn from the player's own generator.
using ScenePlayer = std::function<Plan(Random& choices, Engine& engine)>;

class Autoplay {
  public:
    static Autoplay& instance();
    // A scene that moves on by itself registers a player with no commands.
    void add(const std::string& scene, ScenePlayer player);
    const ScenePlayer* find(const std::string& scene) const;
    // Commands run before any scene's own player: what the game can leave
    // over whichever scene is on screen (a dialog asking to leave it).
    void addBeforeEveryScene(ScenePlayer player);
    const std::vector<ScenePlayer>& beforeEveryScene() const { return before_; }
    // A scene that moves on by itself between all the others (the loading
    // screen): a run passes it again and again, where coming back to any
    // other scene means the run has gone all the way round.
    void addPassing(const std::string& scene);
    bool passing(const std::string& scene) const;

  private:
    std::map<std::string, ScenePlayer> players_;
    std::vector<ScenePlayer> before_;
    std::set<std::string> passing_;
};

// Registers a player at start-up: `const PlayerRegistration r{"Scene", fn};`
struct PlayerRegistration {
    PlayerRegistration(const std::string& scene, ScenePlayer player) {
        Autoplay::instance().add(scene, std::move(player));
    }
};

// Registers a step before every scene's player: `const BeforeEverySceneRegistration r{fn};`
struct BeforeEverySceneRegistration {
    explicit BeforeEverySceneRegistration(ScenePlayer player) {
        Autoplay::instance().addBeforeEveryScene(std::move(player));
    }
};

// Registers a scene a run passes through many times: `const PassingScene p{"Scene"};`
struct PassingScene {
    explicit PassingScene(const std::string& scene) {
        Autoplay::instance().add(scene, [](Random&, Engine&) { return Plan{}; });
        Autoplay::instance().addPassing(scene);
    }
};

// The usual player: it reads how far its scene has got from what the scene's
// behaviours show and plans the rest of its play from there.
template <class Progress>
ScenePlayer playOn(Progress (*read)(Engine&), Plan (*play)(const Progress&)) {
    return [read, play](Random&, Engine& e) { return play(read(e)); };
}

}  // namespace frock::driver
