// Keys and game controllers, for a child who plays without a mouse: the
// window's events turned into what the keys' pointer holds.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/render/RendererImpl.h"

namespace frock {

namespace {
// A stick at rest never reads quite zero; this much of its travel is taken
// as no push at all.
constexpr float kStickDeadZone = 0.25f;

std::optional<KeyFinger::Control> padControl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyFinger::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyFinger::PadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyFinger::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyFinger::PadDown;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyFinger::PadA;
        default:
            return std::nullopt;
    }
}

Vec2 stickDeflection(Vec2 raw) {
    const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    if (length <= kStickDeadZone) return {};
    const float scale = (std::min(length, 1.0f) - kStickDeadZone) / (1 - kStickDeadZone) / length;
    // SDL's y runs down, the game's up.
    return {raw.x * scale, -raw.y * scale};
}
}  // namespace

std::optional<KeyFinger::Control> keyControl(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT:
            return KeyFinger::ArrowLeft;
        case SDLK_RIGHT:
            return KeyFinger::ArrowRight;
        case SDLK_UP:
            return KeyFinger::ArrowUp;
        case SDLK_DOWN:
            return KeyFinger::ArrowDown;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyFinger::EnterKey;
        case SDLK_SPACE:
            return KeyFinger::SpaceKey;
        default:
            return std::nullopt;
    }
}

void Renderer::Impl::startPads() {
    padsTried = true;
    // Without controllers the game still plays with the mouse and keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "no game controllers: %s\n", SDL_GetError());
        return;
    }
    padsStarted = true;
    // Pads plugged in already are announced as added at the first poll.
}

void Renderer::Impl::closePads() {
    for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
    pads.clear();
    if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsStarted = false;
}

void Renderer::Impl::padEvent(const SDL_Event& e, Input& input) {
    KeyFinger& keys = input.keyFinger();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(e.cdevice.which);
            if (SDL_GameControllerFromInstanceID(id)) break;  // announced twice
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads.push_back(pad);
            else
                std::fprintf(stderr, "cannot use the game controller: %s\n", SDL_GetError());
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
            if (!pad) break;
            pads.erase(std::remove(pads.begin(), pads.end(), pad), pads.end());
            SDL_GameControllerClose(pad);
            // What it held is let go: no button stays down on a pad that has gone.
            for (KeyFinger::Control c : {KeyFinger::PadLeft, KeyFinger::PadRight, KeyFinger::PadUp,
                                         KeyFinger::PadDown, KeyFinger::PadA})
                keys.setHeld(c, false);
            stick = {};
            keys.setStick({});
            padBackDown = false;
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
                padBackDown = down;
                if (down) backTapped = true;
            } else if (const auto c = padControl(e.cbutton.button)) {
                keys.setHeld(*c, down);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const float v = std::max(-1.0f, e.caxis.value / 32767.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stick.x = v;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stick.y = v;
            else
                break;
            keys.setStick(stickDeflection(stick));
            break;
        }
        default:
            break;
    }
}

}  // namespace frock
