// What the page may ask of the game: the scene on screen and where an object
// is on it, for a test that plays the page through its touch events as a
// child would (tests/web). Nothing here moves or presses anything.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/ads/OfflineAdService.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"

namespace {
std::string answer;
}  // namespace

extern "C" {

// The scene whose behaviours run; empty before the first.
EMSCRIPTEN_KEEPALIVE const char* frockshop_scene() {
    frock::Engine* e = frock::Engine::current();
    answer = e ? e->activeSceneName() : std::string();
    return answer.c_str();
}

// "x y width height gx gy": the object's press point on the game's screen
// (y up from the bottom; a tool's grip, where a finger holds it, included),
// that screen's size and the grip (world units from the object's position),
// or "" when no object of that name is there.
EMSCRIPTEN_KEEPALIVE const char* frockshop_where(const char* name) {
    answer.clear();
    frock::Engine* e = frock::Engine::current();
    const frock::Object* o = e ? e->world().find(name) : nullptr;
    if (!o) return answer.c_str();
    const frock::Vec2 grip =
        o->inCanvas() ? frock::Vec2{} : frock::driver::gripOffset(*e, *o).value_or(frock::Vec2{});
    const frock::Vec2 p = e->screenPointOf(*o, grip);
    char line[96];
    std::snprintf(line, sizeof line, "%.2f %.2f %d %d %.4f %.4f", p.x, p.y,
                  e->camera().screenWidth(), e->camera().screenHeight(), grip.x, grip.y);
    answer = line;
    return answer.c_str();
}

// Whether the object is a button that takes a press now: "1" or "0".
EMSCRIPTEN_KEEPALIVE const char* frockshop_usable(const char* name) {
    frock::Engine* e = frock::Engine::current();
    const frock::Object* o = e ? e->world().find(name) : nullptr;
    answer = o && o->button && o->button->interactable ? "1" : "0";
    return answer.c_str();
}

// The same for a point of the world (the scene's own units).
EMSCRIPTEN_KEEPALIVE const char* frockshop_world_point(float x, float y) {
    answer.clear();
    frock::Engine* e = frock::Engine::current();
    if (!e) return answer.c_str();
    const frock::Vec2 p = e->camera().worldToScreen({x, y, 0});
    char line[96];
    std::snprintf(line, sizeof line, "%.2f %.2f %d %d", p.x, p.y, e->camera().screenWidth(),
                  e->camera().screenHeight());
    answer = line;
    return answer.c_str();
}

// The same for the cross of the advert over the game, or "" when none shows.
EMSCRIPTEN_KEEPALIVE const char* frockshop_advert_close() {
    answer.clear();
    frock::Engine* e = frock::Engine::current();
    const auto* offline =
        e ? dynamic_cast<const frock::OfflineAdService*>(&e->adBackend()) : nullptr;
    if (!offline || !offline->interstitialShowing()) return answer.c_str();
    const int w = e->camera().screenWidth(), h = e->camera().screenHeight();
    const frock::Vec2 p = frock::OfflineAdService::closeButtonCentre(w, h);
    char line[96];
    std::snprintf(line, sizeof line, "%.2f %.2f %d %d", p.x, p.y, w, h);
    answer = line;
    return answer.c_str();
}
}
