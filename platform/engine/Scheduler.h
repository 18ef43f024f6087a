#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/scene/Object.h"

namespace frock {

class Behaviour;

// Runs Timed routines. Each belongs to the behaviour that started it and
// ends with that behaviour or its object.
class Scheduler {
  public:
    // Runs the routine up to its first wait and keeps it if it has more.
    void start(Behaviour& owner, Routine r, std::int64_t frame);
    // Resumes every routine whose wait has run out in this frame's game time.
    void tick(double scaledDelta, std::int64_t frame);
    void cancel(const Behaviour& owner);
    std::size_t size() const { return entries_.size(); }
    void clear();

  private:
    struct Entry {
        Behaviour* owner;
        ObjectRef object;
        Routine routine;
        std::int64_t waitFrame;  // the frame the current wait began in
        bool cancelled = false;
    };
    void resume(Entry& e, std::int64_t frame);
    std::vector<Entry> entries_;
    std::vector<Entry> incoming_;  // started while ticking
    bool ticking_ = false;
    int running_ = 0;
};

}  // namespace frock
