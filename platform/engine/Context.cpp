/*
 * Forwards game code's requests to the Engine it refers to, which must outlive it. Most calls go
 * straight to the part that does the work, such as the world, the app, the audio or the trace.
 * Besides that reference, the only state kept here is the photo album, built on first request and
 * reused afterwards.
 */
#include "platform/engine/Context.h"

#include <cstdlib>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"
#include "platform/photo/PhotoAlbum.h"
#include "platform/photo/PicturesFolder.h"

namespace frock {

Context::Context(Engine& e) : e_(e) {}
Context::~Context() = default;

Context* Context::current() {
    Engine* e = Engine::current();
    return e ? &e->context() : nullptr;
}

ObjectRef Context::find(std::string_view name) const {
    return ObjectRef(e_.world().find(name));
}

Behaviour* Context::findBehaviour(std::string_view className) const {
    Behaviour* found = nullptr;
    // The walk cannot be stopped from inside, so the test on found keeps later matches from
    // replacing the first.
    e_.world().forEach([&](Object& o) {
        if (!found) found = o.find(className);
    });
    return found;
}

std::vector<Object*> Context::withTag(std::string_view tag, bool includeHidden) const {
    return e_.world().withTag(tag, includeHidden);
}

// Picks at the object's own position as a press would, so a hidden object, or one whose shape does
// not cover that point, is unreachable even with nothing over it.
bool Context::reachable(const Object& o) const {
    return e_.pickAt(e_.screenPointOf(o)) == &o;
}

Input& Context::input() {
    return e_.input();
}
Time& Context::time() {
    return e_.time();
}
Camera& Context::camera() {
    return e_.camera();
}
Gui& Context::gui() {
    return e_.gui();
}
Audio& Context::audio() {
    return e_.audio();
}
Store& Context::store() {
    return e_.store();
}
AdService& Context::ads() {
    return e_.ads();
}
// A folder given in the options wins; otherwise the album goes in a Frockshop folder under the
// user's pictures. A problem with the user folders file only warns, and the returned path is still
// used.
PhotoAlbum& Context::photos() {
    if (!photos_) {
        std::filesystem::path folder = e_.options().picturesDir;
        if (folder.empty()) {
            std::string problem;
            folder = userPicturesDir([](const char* name) { return std::getenv(name); }, &problem) /
                     "Frockshop";
            if (!problem.empty()) warn("cannot read the user folders file " + problem);
        }
        // Passing a function puts off drawingRenderer, which may create an offscreen renderer,
        // until the album asks for one.
        photos_ = std::make_unique<PhotoAlbum>(std::move(folder), e_.options().headless,
                                               [this] { return e_.drawingRenderer(); });
        photos_->clearStalePartsAside();
    }
    return *photos_;
}
std::vector<Object*> Context::activeSoundSources() {
    return e_.audio().activeSources(e_.world());
}
void Context::playParticles(Object& o) {
    e_.playParticles(o);
}

// Once frames are running, the old scene stays in place when this returns: the engine swaps scenes
// at the end of a frame.
void Context::openScene(const std::string& name) {
    e_.openScene(name);
}
void Context::openSceneInBackground(const std::string& name) {
    e_.openSceneInBackground(name);
}
const std::string& Context::activeSceneName() const {
    return e_.activeSceneName();
}

void Context::openUrl(const std::string& url) {
    e_.app().openUrl(url);
}
bool Context::fullscreen() const {
    return e_.fullscreen();
}
void Context::setFullscreen(bool on) {
    e_.setFullscreen(on);
}
// Only raises a flag, so the current frame still runs to its end.
void Context::quit() {
    e_.app().quit();
}
bool Context::networkReachable() const {
    return e_.app().networkReachable();
}
int Context::randomRange(int lo, int hi) {
    return e_.app().randomRange(lo, hi);
}
void Context::log(const std::string& text) {
    e_.app().log(text);
}
void Context::warn(const std::string& text) {
    e_.app().warn(text);
}
void Context::trace(const std::string& ev, const std::string& key, long long value) {
    e_.trace().event(ev, {{key, value}});
}

}  // namespace frock
