/*
 * Keeps the mute state in the master gain during a run and in the store between runs. start() goes
 * from store to gain, Toggle() flips the gain and stores the result, and both end in apply(),
 * which keeps sound and picture in step.
 */
#include "menus/MuteButton.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Context.h"
#include "platform/store/Store.h"

const frock::Registered MuteButton::registration =
    frock::registerBehaviour<MuteButton>("MuteButton").op("Toggle", &MuteButton::Toggle);

namespace {
constexpr const char* kKey = "Muted";
}

void MuteButton::start() {
    // Anything but a stored 1 plays: a damaged value never silences the game.
    apply(game().store().getInt(kKey) == 1);
}

void MuteButton::Toggle() {
    // The gain itself is the current state: at 1 this gives true, so 1 is stored and the gain
    // drops to 0.
    const bool muted = game().audio().masterGain() > 0;
    game().store().setInt(kKey, muted ? 1 : 0);
    apply(muted);
}

void MuteButton::apply(bool muted) {
    game().audio().setMasterGain(muted ? 0 : 1);
    if (frock::Image* picture = object().image.get()) picture->picture = muted ? soundOff : soundOn;
}
