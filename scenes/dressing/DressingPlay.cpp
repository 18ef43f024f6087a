/*
 * Plays the dressing room automatically. dressingProgress() takes a snapshot of the buttons that
 * can be pressed, sorting them by the DressingRoom operation they call, and dressingPlay() turns
 * it into taps with random choices.
 */
#include "scenes/dressing/DressingPlay.h"

#include <utility>

#include "core/PlayPace.h"
#include "platform/driver/Autoplay.h"
#include "platform/engine/Engine.h"
#include "scenes/dressing/DressingRoom.h"

namespace {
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
        // Read before the button test below, since the room's own object need not be a button.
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

frock::driver::Plan dressingPlay(const DressingProgress& seen, frock::Random& choices) {
    frock::driver::Plan p;
    if (seen.leaving) {
        p.wait(1);
        return p;
    }
    // A scene just opened is still fading in.
    p.wait(PlayPace::kFadeIn);
    std::vector<std::string> order = seen.categories;
    // Shuffles from the back: with five categories, i = 5 swaps the last entry with one of 0 to 4,
    // then i = 4 settles the next. The upper bound of range() is left out.
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1],
                  order[static_cast<std::size_t>(choices.range(0, static_cast<int>(i)))]);
    const int kinds = static_cast<int>(seen.accessories.size());
    for (const std::string& category : order) {
        p.tap(category).wait(0.2);
        // Without accessories there is no index to draw, so the category is only tapped.
        if (kinds == 0) continue;
        // One or two taps, drawn separately, so both may fall on the same accessory.
        for (int n = 1 + choices.range(0, 2); n > 0; --n)
            p.tap(seen.accessories[static_cast<std::size_t>(choices.range(0, kinds))]).wait(0.3);
    }
    std::string end = choices.range(0, 2) == 0 ? seen.finish : seen.replay;
    // The button drawn may not have been found; the other one then ends the game, and with neither
    // the plan ends without a tap.
    if (end.empty()) end = seen.finish.empty() ? seen.replay : seen.finish;
    if (!end.empty()) p.tap(end);
    return p;
}

namespace {
const frock::driver::PlayerRegistration player{
    "6.DressingScene", [](frock::Random& choices, frock::Engine& e) {
        return dressingPlay(dressingProgress(e), choices);
    }};
}  // namespace
