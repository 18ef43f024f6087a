#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Components.h"

namespace frock {

class Object;
class World;

// Sound sources on objects. Play state is kept here in game frames, not
// read back from the mixer, so a headless run knows what is playing (and
// traces it) exactly as a real one would.
class Audio {
  public:
    using PlayObserver = std::function<void(const Object&)>;

    // With `device` false nothing is heard; clips are still read for their
    // lengths.
    Audio(std::filesystem::path soundDir, bool device);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Whether assets/sounds has a clip of that name (for scene checks).
    bool hasClip(const std::string& clip) const;
    // Loads a clip ahead of use; safe from a worker thread.
    void preload(const std::string& clip);

    void play(Object& o);                                       // restarts the source's clip
    void playOneShot(Object& o, const std::string& clip = {});  // over whatever it plays
    void stop(Object& o);
    void setEnabled(Object& o, bool on);  // on: plays if set to play when switched on
    void setVolume(Object& o, float v);
    bool isPlaying(const Object& o) const;

    // One gain over every source, for the player's mute: a source's own
    // volume steps (a popup muting and restoring) never undo it.
    void setMasterGain(float g);
    float masterGain() const;
    // The grown-ups' volumes, one over the music's sources and one over the
    // others, under the mute alike.
    void setMusicGain(float g);
    void setSoundGain(float g);
    float musicGain() const;
    float soundGain() const;
    // What a source is heard at: its volume times the master gain and its
    // kind's.
    float audibleVolume(const Object& o) const;

    // Every shown sound source of the loaded scenes, kept ones included.
    std::vector<Object*> activeSources(World& w) const;
    void setPlayObserver(PlayObserver f) { observer_ = std::move(f); }

    // Advances play state by one frame; stops sources of hidden objects.
    void update(World& w, float unscaledDelta);
    void forget(const Object& o);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    PlayObserver observer_;
};

}  // namespace frock
