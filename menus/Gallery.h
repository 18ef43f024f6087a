#pragma once

#include <filesystem>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The main menu's gallery page: the saved photos one at a time, big, newest
// first. A swipe across the photo or the arrow buttons step through them;
// with none saved a friendly picture says so without words, and a photo
// that cannot be read shows a gentle sign in its place. The close button
// and the back key close the page.
class Gallery : public frock::Behaviour {
  public:
    frock::ObjectRef page;
    // Holds the photo and the damaged-photo sign; follows a swipe.
    frock::ObjectRef stage;
    frock::ImageRef photo;
    frock::ObjectRef damagedSign;
    frock::ObjectRef emptyState;
    frock::ButtonRef previous;
    frock::ButtonRef next;
    // The page does not open while any of these shows (a popup, a dialog).
    std::vector<frock::ObjectRef> blockers;
    float swipeDistance = 0.9f;  // canvas units

    void bind(frock::Fields& f) override {
        f("page", page);
        f("stage", stage);
        f("photo", photo);
        f("damagedSign", damagedSign);
        f("emptyState", emptyState);
        f("previous", previous);
        f("next", next);
        f("blockers", blockers);
        f("swipeDistance", swipeDistance);
    }
    void start() override;
    void update() override;

    void Open();
    void Close();
    void Next();
    void Previous();

    static const frock::Registered registration;

  private:
    void show(int index);
    void showLoaded();
    void step(int by);
    void followFinger();
    frock::Vec2 fingerOnCanvas();

    std::vector<std::filesystem::path> files_;
    int index_ = 0;
    bool open_ = false;
    bool waiting_ = false;  // for the photo on show to be read
    bool reopenExitDialog_ = false;
    frock::Vec3 home_;
    bool wasDown_ = false;
    bool swiping_ = false;
    float swipeFrom_ = 0;
};
