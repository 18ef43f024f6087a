/*
 * Hands the whole script over on the first call; later calls queue nothing more.
 */
#include "platform/driver/ScriptRun.h"

namespace frock::driver {

bool ScriptRun::between(RunControls& run) {
    if (queued_) return true;
    queued_ = true;
    run.play(script_.commands);
    return true;
}

}  // namespace frock::driver
