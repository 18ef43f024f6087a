#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/EmptyHandles.h"

namespace frock {

class Trace;
class World;

// Counts the verbs that land on empty handles in a driven run: the first of
// each (its behaviour, object, field and verb) goes into the trace as an
// "empty_handle" event when it happens, and the count of each at the end, so
// a scene field left empty or a name misspelt in code shows up.
class EmptyHandleCounter final : public EmptyHandleWatch {
  public:
    EmptyHandleCounter(const World& world, Trace& trace);
    ~EmptyHandleCounter();
    EmptyHandleCounter(const EmptyHandleCounter&) = delete;
    EmptyHandleCounter& operator=(const EmptyHandleCounter&) = delete;

    // One event for each kind seen, with its count.
    void report();

  private:
    void emptyHandle(const void* handle, const char* verb) override;
    // The behaviour field the handle is, as "name" or "name[i]"; the
    // behaviour running now is looked at first, then every one in the world.
    nlohmann::json whose(const void* handle) const;

    const World& world_;
    Trace& trace_;
    struct Seen {
        nlohmann::json fields;
        std::int64_t count = 0;
    };
    std::map<std::string, Seen> seen_;
};

}  // namespace frock
