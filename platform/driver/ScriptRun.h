#pragma once

#include "platform/driver/RunMode.h"
#include "platform/driver/Script.h"

namespace frock::driver {

// A script's lines, run once from the first: the run ends with the last, and
// a line that finds nothing fails it.
class ScriptRun : public RunMode {
  public:
    explicit ScriptRun(Script script) : script_(std::move(script)) {}

    bool between(RunControls& run) override;
    bool goesOn(const RunControls& run) const override { return run.busy(); }
    bool driven() const override { return true; }
    bool missFails() const override { return true; }

  private:
    Script script_;
    bool queued_ = false;
};

}  // namespace frock::driver
