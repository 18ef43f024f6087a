#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// A volume a grown-up slides: the finger goes down anywhere on the track and
// the knob follows it along, on or off the track, until it lets go; the
// level is heard at once and kept when the finger lifts.
class VolumeSlider : public frock::Behaviour {
  public:
    frock::ObjectRef knob;   // a child of the track, moved along its length
    frock::ImageRef level;   // filled from the left up to the knob
    std::string key;         // the store's key for it
    bool music = false;      // the music's volume, or the other sounds'
    float travel = 1.4f;     // how far the knob goes each side of the middle
    frock::SoundRef sample;  // a sound played when let go, heard at the new level
    std::string sampleClip;

    void bind(frock::Fields& f) override {
        f("knob", knob);
        f("level", level);
        f("key", key);
        f("music", music);
        f("travel", travel);
        f("sample", sample);
        f("sampleClip", sampleClip);
    }
    void start() override;
    void update() override;

    float value() const { return value_; }

    static const frock::Registered registration;

  private:
    void show(float value);
    void hear(float value);

    float value_ = 1;
    bool sliding_ = false;
};
