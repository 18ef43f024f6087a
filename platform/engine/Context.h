#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/render/Gui.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ObjectRef.h"

namespace frock {

class Audio;
class Behaviour;
class Engine;
class Object;
class PhotoAlbum;
class Store;

// What game code sees of the engine: lookups, the finger, time, the camera,
// sound, the store, advertising, links and the log. The driver's and
// the loader's hooks stay on Engine.
class Context {
  public:
    explicit Context(Engine& e);
    ~Context();
    // The context of the running engine, for the game's few static entry
    // points (opening a scene by number); null when none runs.
    static Context* current();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The first shown object with that name, or an empty handle.
    ObjectRef find(std::string_view name) const;
    // The first behaviour of that class in the loaded scenes, hidden objects'
    // included, or null: how a behaviour finds the scene's controller to
    // tell it what happened.
    Behaviour* findBehaviour(std::string_view className) const;
    template <class B>
    B* behaviour() const {
        return dynamic_cast<B*>(findBehaviour(B::registration.type->name));
    }
    // All objects with the tag in scene order; hidden ones only when asked.
    std::vector<Object*> withTag(std::string_view tag, bool includeHidden = false) const;
    // Whether the finger, pressing where the object lies, would land on it
    // and not on something drawn over it (a dialog, a page, their backdrop).
    bool reachable(const Object& o) const;

    Input& input();
    Time& time();
    Camera& camera();
    Gui& gui();
    Audio& audio();
    Store& store();
    AdService& ads();
    // The child's photos, made on first use.
    PhotoAlbum& photos();
    void playParticles(Object& o);
    // Every shown sound source of the loaded scenes, kept ones included.
    std::vector<Object*> activeSoundSources();

    // Scenes.
    void openScene(const std::string& name);
    void openSceneInBackground(const std::string& name);
    const std::string& activeSceneName() const;

    // Application services.
    void openUrl(const std::string& url);
    // The game covering its screen, or in a window; a choice is kept for
    // the next start.
    bool fullscreen() const;
    void setFullscreen(bool on);
    void quit();
    bool networkReachable() const;
    // From lo included to hi excluded, seeded per run.
    int randomRange(int lo, int hi);
    // A diagnostic line (stderr only with --verbose) and a real problem
    // (always on stderr); both go to the trace.
    void log(const std::string& text);
    void warn(const std::string& text);
    // One trace event with one whole-number field.
    void trace(const std::string& ev, const std::string& key, long long value);

  private:
    Engine& e_;
    std::unique_ptr<PhotoAlbum> photos_;
};

}  // namespace frock
