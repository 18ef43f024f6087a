/*
 * Plays the dressing room by itself: dressingProgress reads the world into a snapshot of what can
 * be pressed, and dressingPlay turns that snapshot into driver script lines. The player registered
 * at the end joins the two for its scene. Buttons are recognised by the DressingRoom operation
 * their click calls, while the script taps them by object name.
 */
#include "scenes/dressing/DressingPlay.h"

#include <utility>

#include "platform/driver/Autoplay.h"
#include "platform/engine/Engine.h"
#include "scenes/dressing/DressingRoom.h"

namespace {
std::string named(const std::string& name) {
    return "\"" + name + "\"";
}

// The spellings must match the operations DressingRoom registers, "GlasssesButton" included, or
// that category would drop out of the play.
bool isCategory(const std::string& op) {
    for (const char* c :
         {"NeckCollarButton", "GlasssesButton", "HatButton", "TieButton", "ShoesButton"})
        if (op == c) return true;
    return false;
}
}  // namespace

DressingProgress dressingProgress(frock::Engine& e) {
    DressingProgress p;
    e.world().forEach([&](frock::Object& o) {
        if (const DressingRoom* room = o.get<DressingRoom>())
            p.leaving = p.leaving || room->leaving();
        if (!o.active() || !o.button || !o.button->interactable) return;
        for (const auto& click : o.button->onClick) {
            if (click.behaviour != "DressingRoom") continue;
            if (isCategory(click.operation)) p.categories.push_back(o.name());
            if (click.operation == "ObjectPressed") p.accessories.push_back(o.name());
            if (click.operation == "NextScene") p.finish = o.name();
            if (click.operation == "Replay") p.replay = o.name();
        }
    });
    return p;
}

std::string dressingPlay(const DressingProgress& seen, frock::Random& choices) {
    if (seen.leaving) return "wait 1\n";
    // A scene just opened is still fading in.
    std::string s = "wait 1.3\n";
    std::vector<std::string> order = seen.categories;
    // With five categories i runs from 5 down to 2, each time swapping slot i - 1 with one of the
    // first i slots.
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1],
                  order[static_cast<std::size_t>(choices.range(0, static_cast<int>(i)))]);
    const int kinds = static_cast<int>(seen.accessories.size());
    for (const std::string& category : order) {
        s += "tap " + named(category) + "\nwait 0.2\n";
        if (kinds == 0) continue;
        // One or two taps, as range leaves out its upper bound; the draws are independent, so the
        // same accessory can come up twice.
        for (int n = 1 + choices.range(0, 2); n > 0; --n)
            s += "tap " +
                 named(seen.accessories[static_cast<std::size_t>(choices.range(0, kinds))]) +
                 "\nwait 0.3\n";
    }
    std::string end = choices.range(0, 2) == 0 ? seen.finish : seen.replay;
    // If the drawn button was not found, the other one stands in for it.
    if (end.empty()) end = seen.finish.empty() ? seen.replay : seen.finish;
    if (!end.empty()) s += "tap " + named(end) + "\n";
    return s;
}

namespace {
const frock::driver::PlayerRegistration player{
    "6.DressingScene", [](frock::Random& choices, frock::Engine& e) {
        return frock::driver::commands(dressingPlay(dressingProgress(e), choices));
    }};
}  // namespace
