#include "scenes/machinerepair/MiniGamePlay.h"

#include "platform/driver/Autoplay.h"

namespace {
// Put the wrench on nut n and turn it almost a full turn. The finger grips
// the handle a little off the straight line left of the pivot, so that the
// turn is counted on the first time round (a grip exactly opposite the
// pivot would start the angle at its wrap-around point).
std::string turnNut(int n, bool clockwise) {
    const std::string nut = "ln" + std::to_string(n);
    std::string s = "press Wrench\ndrag " + nut + " 0.5\nrelease\nwait 0.7\n";
    s += clockwise ? "press Wrench -0.9 -0.1\norbit Wrench -350 1.5\n"
                   : "press Wrench -0.9 0.1\norbit Wrench 350 1.5\n";
    s += "release\nwait 0.3\n";
    return s;
}
}  // namespace

std::string miniGamePlay() {
    std::string s = "wait 1.3\ntap #MachineRepairing.UseWrench\nwait 0.3\n";
    for (int n = 1; n <= 4; ++n) s += turnNut(n, true);
    s += "wait 1.2\n";  // the lid slides away
    s += "tap #MachineRepairing.UseSmoldering\nwait 0.3\n";
    // The iron's tip is 0.8 left of its middle; the crack lies at (-1.75, -1.95).
    s += "press SolderingIron\ndrag -0.95 -1.95 0.6\nrelease\nwait 1.8\n";
    // The gear-change button lies over the cracked gear.
    s += "tap #MachineRepairing.ChangeWheel\nwait 1.8\n";
    s += "press NewGear\ndrag BoxCollider 0.6\nrelease\nwait 0.5\n";
    // The first press puts the lamps out, the second lights them and starts.
    s += "tap #MachineRepairing.StartMachine\nwait 0.2\ntap #MachineRepairing.StartMachine\n";
    s += "wait 2.3\ntap #MachineRepairing.UseWrench\nwait 0.3\n";
    for (int n = 1; n <= 4; ++n) s += turnNut(n, false);
    s += "wait 0.5\ntap #MachineRepairing.OpenNextScene\n";
    return s;
}

namespace {
const frock::driver::PlayerRegistration player{"7.MiniGame", [](frock::Random&, frock::Engine&) {
                                                   return frock::driver::commands(miniGamePlay());
                                               }};
}  // namespace
