#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Picture.h"

namespace frock {

// Immediate-mode drawing over the screen, from its top-left corner in
// pixels. Behaviours call it from onGui; the renderer draws what was asked,
// lower depth in front.
class Gui {
  public:
    struct Command {
        PictureRef picture;
        float x, y, w, h;
        Colour tint;
        int depth;
    };

    Colour colour() const { return colour_; }
    void setColour(Colour c) { colour_ = c; }
    int depth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }
    void drawTexture(float x, float y, float w, float h, const PictureRef& picture) {
        commands_.push_back({picture, x, y, w, h, colour_, depth_});
    }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }

    void begin(int screenW, int screenH) {
        screenW_ = screenW;
        screenH_ = screenH;
        commands_.clear();  // keeps its capacity, so steady frames do not allocate
        colour_ = Colour{};
        depth_ = 0;
    }
    const std::vector<Command>& commands() const { return commands_; }

  private:
    std::vector<Command> commands_;
    Colour colour_;
    int depth_ = 0;
    int screenW_ = 1200, screenH_ = 800;
};

}  // namespace frock
