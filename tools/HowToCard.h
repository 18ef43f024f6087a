#pragma once

#include <functional>

#include "platform/scene/Routine.h"
#include "platform/scene/ObjectRef.h"

namespace tools {

// How long an activity's how-to card shows before it goes by itself.
inline constexpr double kHowToSeconds = 2;

// Run as the controller's routine from its start: the card shows for its
// time whatever the child does, then goes from sight and from the finger's
// way (a transparent card would still meet the tools and could take a
// press), and `then` runs, once.
frock::Routine showHowToCard(frock::ObjectRef card, std::function<void()> then = {});

}  // namespace tools
