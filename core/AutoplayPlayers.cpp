// How the built-in player gets through the scenes that move on by themselves.
#include "platform/driver/Autoplay.h"

namespace {
using frock::driver::PassingScene;
using frock::driver::PlayerRegistration;
const auto nothing = [](frock::Random&, frock::Engine&) { return frock::driver::Plan{}; };
const PlayerRegistration title{"TitleScene", nothing};
const PassingScene loading{"LoadingScene"};
}  // namespace
