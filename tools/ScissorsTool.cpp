/*
 * Switches sound and animation together, so neither runs without the other.
 */
#include "tools/ScissorsTool.h"

namespace tools {

void ScissorsTool::snip(bool on) const {
    frock::SoundRef(object()).setEnabled(on);
    frock::AnimatorRef(object()).setEnabled(on);
}

}  // namespace tools
