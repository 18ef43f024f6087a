#include "menus/Gallery.h"

#include <algorithm>
#include <cmath>

#include "menus/ExitPopUp.h"
#include "platform/engine/Context.h"
#include "platform/photo/PhotoAlbum.h"
#include "platform/scene/Tween.h"

namespace {
// How far a stepped-to photo slides in from, and how long it takes.
constexpr float kSlideIn = 2.5f;
constexpr float kSlideSeconds = 0.2f;
}  // namespace

const frock::Registered Gallery::registration = frock::registerBehaviour<Gallery>("Gallery")
                                                    .op("Open", &Gallery::Open)
                                                    .op("Close", &Gallery::Close)
                                                    .op("Next", &Gallery::Next)
                                                    .op("Previous", &Gallery::Previous);

void Gallery::start() {
    if (frock::Object* s = stage.get()) home_ = s->localPosition();
    page.hide();
}

void Gallery::update() {
    // A frame after closing: the back key that closed the page must not
    // also open the exit dialog, whichever of the two looks first.
    if (reopenExitDialog_) {
        reopenExitDialog_ = false;
        ExitPopUp::exitboxcheck = true;
    }
    if (!open_) return;
    // A popup that comes up meanwhile (the privacy questions) is answered
    // first.
    for (const frock::ObjectRef& b : blockers)
        if (b && b->active()) {
            Close();
            return;
        }
    // The menu's exit dialog leaves the back key to the open page.
    if (game().input().backPressed()) {
        Close();
        return;
    }
    followFinger();
    if (waiting_) showLoaded();
}

void Gallery::Open() {
    if (open_) return;
    for (const frock::ObjectRef& b : blockers)
        if (b && b->active()) return;
    open_ = true;
    reopenExitDialog_ = false;
    wasDown_ = game().input().fingerDown();
    ExitPopUp::exitboxcheck = false;
    files_ = game().photos().list();
    game().trace("gallery_open", "photos", static_cast<long long>(files_.size()));
    page.show();
    show(0);
}

void Gallery::Close() {
    if (!open_) return;
    open_ = false;
    swiping_ = false;
    reopenExitDialog_ = true;
    // The photo's pixels go with the page, and one still being read too.
    game().photos().loader().cancel();
    waiting_ = false;
    if (photo) photo->picture = nullptr;
    files_.clear();
    tweens().stop(stage, frock::TweenKind::LocalMove);
    if (frock::Object* s = stage.get()) s->setLocalPosition(home_);
    page.hide();
}

void Gallery::Next() {
    step(1);
}

void Gallery::Previous() {
    step(-1);
}

void Gallery::step(int by) {
    if (!open_) return;
    const int to = index_ + by;
    if (to < 0 || to >= static_cast<int>(files_.size())) return;
    show(to);
    // The new photo slides in from the side the finger pushed towards.
    if (frock::Object* s = stage.get()) {
        s->setLocalPosition(home_ + frock::Vec3{by > 0 ? kSlideIn : -kSlideIn, 0, 0});
        tweens().localMove(stage, home_, kSlideSeconds);
    }
}

void Gallery::show(int index) {
    const int count = static_cast<int>(files_.size());
    emptyState.setActive(count == 0);
    previous.ref().setActive(count > 1);
    next.ref().setActive(count > 1);
    if (count == 0) {
        photo.hide();
        damagedSign.hide();
        return;
    }
    index_ = std::clamp(index, 0, count - 1);
    previous.setInteractable(index_ > 0);
    next.setInteractable(index_ < count - 1);
    // Read and decoded on a worker; meanwhile the frame stands empty, as
    // it does while a photo develops.
    if (photo) photo->picture = nullptr;
    photo.hide();
    damagedSign.hide();
    waiting_ = true;
    // The photos either arrow goes to are made ready meanwhile.
    std::vector<std::filesystem::path> ahead;
    for (const int near : {index_ + 1, index_ - 1})
        if (near >= 0 && near < count) ahead.push_back(files_[static_cast<std::size_t>(near)]);
    game().photos().loader().request(files_[static_cast<std::size_t>(index_)], ahead);
    game().trace("gallery_photo", "index", index_);
}

void Gallery::showLoaded() {
    std::optional<frock::PhotoLoader::Loaded> loaded = game().photos().loader().take();
    if (!loaded) return;
    waiting_ = false;
    if (photo) photo->picture = loaded->picture;
    if (loaded->picture) {
        game().log("gallery shows " + loaded->file.filename().string());
        photo.show();
    } else {
        game().warn("gallery cannot show a photo: " + loaded->error);
        damagedSign.show();
    }
    game().trace("gallery_shown", "index", index_);
}

frock::Vec2 Gallery::fingerOnCanvas() {
    const frock::Object* s = stage.get();
    const frock::Canvas* canvas = s ? s->canvasAbove() : nullptr;
    return game().camera().screenToCanvas(game().input().pointer(),
                                          canvas ? canvas->scaleFactor : 1.0f);
}

// A swipe starts on the photo (or the sign in its place), moves it with the
// finger and, let go far enough to one side, steps to the photo there; let
// go short of that it glides back.
void Gallery::followFinger() {
    frock::Object* s = stage.get();
    const bool down = game().input().fingerDown();
    const bool pressed = down && !wasDown_;
    wasDown_ = down;
    if (!s || files_.size() < 2) return;
    const frock::Vec2 at = fingerOnCanvas();
    if (pressed) {
        const frock::Vec2 size = photo ? photo->size : frock::Vec2{};
        const frock::Vec2 centre = s->position().xy();
        swiping_ =
            std::fabs(at.x - centre.x) <= size.x / 2 && std::fabs(at.y - centre.y) <= size.y / 2;
        swipeFrom_ = at.x;
        if (swiping_) tweens().stop(stage, frock::TweenKind::LocalMove);
        return;
    }
    if (!swiping_) return;
    const float moved = at.x - swipeFrom_;
    if (down) {
        s->setLocalPosition(home_ + frock::Vec3{moved, 0, 0});
        return;
    }
    swiping_ = false;
    const int before = index_;
    if (moved <= -swipeDistance) step(1);
    if (moved >= swipeDistance) step(-1);
    if (index_ == before) tweens().localMove(stage, home_, kSlideSeconds);
}
