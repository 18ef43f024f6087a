#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// Keeps a button that leaves the game, or changes a grown-up's setting,
// behind a press held for a few seconds, as children's app stores ask. The
// button's own clicks run only when a hold completes; a tap, letting go early
// or sliding off opens nothing. A ring fills while the finger stays, and a
// short line tells a grown-up what to do: it belongs to the button (standing
// beside it) or to the dialog the button is on, and goes with either.
class GrownUpsGate : public frock::Behaviour {
  public:
    frock::ImageRef ring;   // fills round the button while it is held
    frock::ObjectRef hint;  // the line for grown-ups: a child of the button or of its dialog
    frock::Vec3 hintOffset{0, 0.9f, 0};  // where a line of the button's own stands from it
    float holdSeconds = 3;

    void bind(frock::Fields& f) override {
        f("ring", ring);
        f("hint", hint);
        f("hintOffset", hintOffset);
        f("holdSeconds", holdSeconds);
    }
    void awake() override;
    void update() override;

    // The gate whose line shows, so another gate's lingering line, running
    // out, does not take it away.
    static frock::BehaviourRef<GrownUpsGate> hintShownBy;

    static const frock::Registered registration;

  private:
    bool heldNow() const;
    bool covered() const;
    void showHint();
    void keepHintBeside();
    void hideHint();
    void open();

    std::vector<frock::Click> clicks_;
    float held_ = 0;       // seconds of this hold, unscaled: a popup may hold game time
    bool opened_ = false;  // this hold has run the clicks; the finger must lift first
    float hintLeft_ = 0;   // seconds the line stays after the finger lifts
};
