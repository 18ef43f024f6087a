// The built-in player answers the back dialog no, whatever scene it was
// left open over, before playing the scene itself.
#include "platform/driver/Autoplay.h"
#include "platform/engine/Engine.h"

namespace {
const frock::driver::BeforeEverySceneRegistration closeBackDialog{
    [](frock::Random&, frock::Engine& e) {
        frock::driver::Plan p;
        if (e.world().find("BackNoBtn")) p.tap("BackNoBtn");
        return p;
    }};
}  // namespace
