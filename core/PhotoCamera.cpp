#include "core/PhotoCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Context.h"
#include "platform/photo/PhotoAlbum.h"

namespace {
// In front of the scene and its widgets, behind the screen fader.
constexpr int kFlashDepth = -500;
}  // namespace

const frock::Registered PhotoCamera::registration =
    frock::registerBehaviour<PhotoCamera>("PhotoCamera").op("TakePhoto", &PhotoCamera::TakePhoto);

void PhotoCamera::start() {
    failSign.hide();
}

// Unscaled time: a popup that holds the game must not freeze a flash or
// leave the sign up for good.
void PhotoCamera::update() {
    const frock::Time& t = game().time();
    flash_ = std::max(0.0f, flash_ - t.unscaledDeltaTime() / std::max(flashSeconds, 0.01f));
    if (signUntil_ >= 0 && t.unscaledTime() >= signUntil_) {
        signUntil_ = -1;
        failSign.hide();
    }
    report();
}

void PhotoCamera::onGui() {
    if (flash_ <= 0) return;
    frock::Gui& gui = game().gui();
    gui.setColour(frock::Colour::white(static_cast<int>(std::lround(flash_ * 255.0f))));
    gui.setDepth(kFlashDepth);
    gui.drawTexture(0, 0, static_cast<float>(gui.screenWidth()),
                    static_cast<float>(gui.screenHeight()), flashTexture);
}

void PhotoCamera::TakePhoto() {
    // One photo a flash: a child mashing the button does not fill the disk.
    if (flash_ > 0) return;
    game().photos().take(subjects);
    flash_ = 1;
    shutter.play();
    report();
}

// A photo is saved on a worker; a played game hears how it went a few
// frames after the press.
void PhotoCamera::report() {
    frock::Context& g = game();
    while (const std::optional<frock::PhotoAlbum::Saved> saved = g.photos().saved()) {
        const auto kept = static_cast<long long>(g.photos().list().size());
        if (saved->ok()) {
            g.log("photo saved: " + saved->file.string());
            g.trace("photo_saved", "photos", kept);
            continue;
        }
        g.warn("photo not saved: " + saved->error);
        g.trace("photo_failed", "photos", kept);
        failSign.show();
        signUntil_ = g.time().unscaledTime() + signSeconds;
    }
}
