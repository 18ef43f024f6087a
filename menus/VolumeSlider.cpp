/*
 * Turns the held finger's place along the track into a level from 0 to 1 each frame, shows and
 * sounds it, then stores it on release.
 */
#include "menus/VolumeSlider.h"

#include <algorithm>

#include "core/FamilySettings.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Context.h"

const frock::Registered VolumeSlider::registration =
    frock::registerBehaviour<VolumeSlider>("VolumeSlider");

void VolumeSlider::start() {
    // Places the knob and fill only; the gain is not touched here.
    show(family::volume(game(), key.c_str()));
}

void VolumeSlider::update() {
    frock::Context& g = game();
    const frock::Input& input = g.input();
    if (!sliding_ && input.heldWidget() == frock::ObjectRef(object())) sliding_ = true;
    if (!sliding_) return;
    if (input.fingerDown()) {
        const frock::Canvas* canvas = object().canvasAbove();
        const float k = canvas ? canvas->scaleFactor : 1;
        const float x = g.camera().screenToCanvas(input.pointer(), k).x - object().position().x;
        // With travel 1.4, x = 0.7 gives 2.1 / 2.8 = 0.75; a travel of 0 would divide by zero, so
        // it counts as full.
        const float along = travel > 0 ? (x + travel) / (2 * travel) : 1;
        show(std::clamp(along, 0.0f, 1.0f));
        hear(value_);
        return;
    }
    // Let go: kept once, not at every step of the slide.
    sliding_ = false;
    family::keepVolume(g, key.c_str(), value_);
    sample.playOneShot(sampleClip);
}

void VolumeSlider::show(float value) {
    value_ = value;
    // Undoes the mapping in update: 0.75 puts the knob 0.5 * 1.4 = 0.7 right of the middle.
    knob.setPosition(object().position() + frock::Vec3{(2 * value - 1) * travel, 0, 0});
    level.setFill(value);
}

void VolumeSlider::hear(float value) {
    frock::Audio& audio = game().audio();
    if (music)
        audio.setMusicGain(value);
    else
        audio.setSoundGain(value);
}
