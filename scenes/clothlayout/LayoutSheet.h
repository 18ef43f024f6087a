#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The cloth layout: choose a cloth (its roll rolls across the table and
// lays out the sheet), measure with the tape, trace the line with the
// rubber, cut along it, see the cut piece, go on to the machine repair.
// A pointing hand shows each step in turn, since nothing here is text.
class LayoutSheet : public frock::Behaviour {
  public:
    // The last cut marker is cut; the next frame shows the result. Set only
    // by `markersCut`.
    static bool scissorcut;

    frock::ObjectRef go;    // the object last looked up by name
    frock::SpriteRef sr;    // and its sprite
    frock::ObjectRef tape;  // the tape roll
    frock::ObjectRef rubber;
    frock::ObjectRef line;  // the line to trace, hidden until the rubber comes out
    frock::ImageRef tapeLine;
    int k = 0;  // the cloth whose sheet is laid out
    std::vector<frock::PictureRef> arrayOfRollTextures;
    std::vector<frock::ObjectRef> gob;  // the sheets, revealed by their fill
    std::vector<frock::ButtonRef> clothButton;
    std::vector<frock::ButtonRef> deviceButton;  // tape, rubber, scissors
    frock::ButtonRef bnext;
    frock::ObjectRef scissor;
    std::vector<frock::PictureRef> cutPiece;
    frock::EffectRef ps;
    frock::SoundRef adsu, adio;
    float limit = 0;  // the tape roll must pass left of this x
    frock::SoundRef aud;
    // The hint hands, one a step in the order of `Hint`.
    std::vector<frock::ObjectRef> indicator;
    frock::ObjectRef tapeMark;  // where the tape roll must be pulled to

    // What each hand in `indicator` shows.
    enum Hint {
        kNoHint = -1,
        kChooseCloth,
        kTapeButton,
        kPullTape,
        kRubberButton,
        kRubLine,
        kScissorsButton,
        kCutLine,
        kNextButton,
    };

    void bind(frock::Fields& f) override;
    void start() override;
    void update() override;

    void sheetlayout(int i);
    void displayTape();
    void displayRubber();
    void ScissorAction();
    void NextScene();
    // The scissors have cut the last marker: recorded now, shown by the
    // next update.
    void markersCut() { scissorcut = true; }
    void DisplayCutPiece(int num);

    bool rolling() const { return done; }
    bool tapeReached() const { return reached; }
    Hint hint() const { return hint_; }
    static const frock::Registered registration;

  private:
    frock::Routine NextLevel();
    void finishCut();
    void emptySheet(int cloth);
    void showHint(Hint h);

    bool done = false;
    bool cut = false;
    bool reached = false;
    Hint hint_ = kNoHint;
};
