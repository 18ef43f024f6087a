// What the page may ask of the game: the scene on screen and where an object
// is on it, for a test that plays the page through its touch events as a
// child would (tests/web). Nothing here moves or presses anything.
#include <emscripten.h>

#include <cstdio>
#include <string>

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

// "x y width height": the object's press point on the game's screen (y up
// from the bottom; a tool's grip, where a finger holds it, included) and
// that screen's size, or "" when no object of that name is there.
EMSCRIPTEN_KEEPALIVE const char* frockshop_where(const char* name) {
    answer.clear();
    frock::Engine* e = frock::Engine::current();
    const frock::Object* o = e ? e->world().find(name) : nullptr;
    if (!o) return answer.c_str();
    const frock::Vec2 grip =
        o->inCanvas() ? frock::Vec2{} : frock::driver::gripOffset(*e, *o).value_or(frock::Vec2{});
    const frock::Vec2 p = e->screenPointOf(*o, grip);
    char line[96];
    std::snprintf(line, sizeof line, "%.2f %.2f %d %d", p.x, p.y, e->camera().screenWidth(),
                  e->camera().screenHeight());
    answer = line;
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
}
