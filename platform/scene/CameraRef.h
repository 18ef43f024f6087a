#pragma once

#include "platform/engine/Camera.h"

namespace frock {

// A behaviour's field that names the main camera in its scene file. Like the
// other handles, each verb does nothing while the field is left empty.
class CameraRef {
  public:
    CameraRef() = default;
    explicit CameraRef(Camera* camera) : camera_(camera) {}
    Camera* get() const { return camera_; }
    explicit operator bool() const { return camera_ != nullptr; }

    // Half the visible height in world units. A size that is not above 0
    // would leave nothing on screen, so it is ignored.
    void setSize(float size) const {
        if (camera_ && size > 0) camera_->size = size;
    }
    float size() const { return camera_ ? camera_->size : 0; }

  private:
    Camera* camera_ = nullptr;
};

}  // namespace frock
