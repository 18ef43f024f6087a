#pragma once

#include "platform/base/Math.h"

namespace frock {

// The orthographic main camera. `size` is half the visible height in world
// units. Screen points are pixels of the 3:2 game view, y up from its
// bottom-left corner.
class Camera {
  public:
    // The game view's width over its height: 3:2 in every scene (the
    // world sets it again as it adopts each scene, with the file's framing).
    static constexpr float kGameAspect = 1.5f;

    float size = 3.2f;
    float aspect = kGameAspect;
    Vec3 position{0, 0, -10};
    Colour background{250, 243, 232, 255};

    void setScreen(int width, int height) {
        screenW_ = width;
        screenH_ = height;
    }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    float pixelsPerUnit() const { return static_cast<float>(screenH_) / (2 * size); }

    Vec3 screenToWorld(Vec2 s) const {
        const float ppu = pixelsPerUnit();
        return {position.x + (s.x - screenW_ * 0.5f) / ppu,
                position.y + (s.y - screenH_ * 0.5f) / ppu, 0};
    }
    Vec2 worldToScreen(Vec3 w) const {
        const float ppu = pixelsPerUnit();
        return {(w.x - position.x) * ppu + screenW_ * 0.5f,
                (w.y - position.y) * ppu + screenH_ * 0.5f};
    }
    // Canvas points (canvas units about the centre) to screen points.
    Vec2 canvasToScreen(Vec2 c, float scaleFactor) const {
        const float ppu = screenH_ / 6.4f * scaleFactor;
        return {screenW_ * 0.5f + c.x * ppu, screenH_ * 0.5f + c.y * ppu};
    }
    Vec2 screenToCanvas(Vec2 s, float scaleFactor) const {
        const float ppu = screenH_ / 6.4f * scaleFactor;
        return {(s.x - screenW_ * 0.5f) / ppu, (s.y - screenH_ * 0.5f) / ppu};
    }
    float canvasPixelsPerUnit(float scaleFactor) const { return screenH_ / 6.4f * scaleFactor; }

  private:
    int screenW_ = 1200;
    int screenH_ = 800;
};

}  // namespace frock
