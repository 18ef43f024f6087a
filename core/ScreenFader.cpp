#include "core/ScreenFader.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Context.h"

frock::BehaviourRef<ScreenFader> ScreenFader::instance;

const frock::Registered ScreenFader::registration =
    frock::registerBehaviour<ScreenFader>("ScreenFader").stat("instance", &ScreenFader::instance);

void ScreenFader::awake() {
    instance = this;
}

void ScreenFader::onGui() {
    frock::Context& e = game();
    // The fade belongs to the screen, not to the game: a popup that holds
    // game time must not leave the scene dimmed behind a half-done fade.
    opacity_ = std::clamp(
        opacity_ + FadingSpeed * static_cast<float>(FadingDirection) * e.time().unscaledDeltaTime(),
        0.0f, 1.0f);
    frock::Gui& gui = e.gui();
    frock::Colour tint = gui.colour();
    tint.a = static_cast<int>(std::lround(opacity_ * 255.0f));
    gui.setColour(tint);
    gui.setDepth(Depth);
    // Drawn even when clear, so the overlay is there the moment it is needed.
    gui.drawTexture(0, 0, static_cast<float>(gui.screenWidth()),
                    static_cast<float>(gui.screenHeight()), FadingTexture);
}
