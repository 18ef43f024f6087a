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

    frock::ObjectRef found;        // the object last looked up by name
    frock::SpriteRef foundSprite;  // and its sprite
    frock::ObjectRef tape;         // the tape roll
    frock::ObjectRef rubber;
    frock::ObjectRef line;  // the line to trace, hidden until the rubber comes out
    frock::ImageRef tapeLine;
    int laidCloth = 0;  // the cloth whose sheet is laid out
    std::vector<frock::PictureRef> rollByCloth;
    std::vector<frock::ObjectRef> sheets;  // revealed by their fill
    std::vector<frock::ButtonRef> clothButtons;
    std::vector<frock::ButtonRef> toolButtons;  // tape, rubber, scissors
    frock::ButtonRef nextButton;
    frock::ObjectRef scissors;
    std::vector<frock::PictureRef> cutPieceByCloth;
    frock::EffectRef cutSparkle;
    frock::SoundRef cheer, fanfare;
    float tapeLimitX = 0;  // the tape roll must pass left of this x
    frock::SoundRef tapeSound;
    // The hint hands, one a step in the order of `Hint`.
    std::vector<frock::ObjectRef> hands;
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

    bool rolling() const { return rolling_; }
    bool tapeReached() const { return tapeReached_; }
    Hint hint() const { return hint_; }
    static const frock::Registered registration;

  private:
    frock::Routine NextLevel();
    void finishCut();
    void emptySheet(int cloth);
    void showHint(Hint h);

    bool rolling_ = false;
    bool cutDone_ = false;
    bool tapeReached_ = false;
    Hint hint_ = kNoHint;
};
