#pragma once

#include <string>

namespace frock {

class Audio;
class Behaviour;
class Context;
class Object;
class Routine;
class Tweens;

// What the objects of a running world ask of the program that runs it (the
// engine). A world built on the loading worker has none: its objects and
// behaviours are only data until a running world adopts them.
class SceneHost {
  public:
    // A behaviour attached to a running object: it wakes now and starts
    // before its object's next update.
    virtual void attached(Behaviour& b) = 0;
    // Detached: its routines and tweens end now, its memory at the end of
    // the frame.
    virtual void detached(Behaviour& b) = 0;
    // Going away: nothing it started may run on.
    virtual void forget(const Behaviour& b) = 0;
    virtual void startRoutine(Behaviour& owner, Routine r) = 0;
    virtual Tweens& tweens() = 0;
    // What a behaviour sees of the program: see Context.h.
    virtual Context& context() = 0;
    virtual Audio& audio() = 0;
    virtual void playParticles(Object& o) = 0;
    virtual void log(const std::string& text) = 0;
    // A real problem: also on stderr without --verbose.
    virtual void warn(const std::string& text) = 0;

  protected:
    ~SceneHost() = default;
};

}  // namespace frock
