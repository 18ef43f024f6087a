#pragma once

#include "platform/scene/Camera.h"
#include "platform/scene/ObjectRef.h"

namespace frock {

// A behaviour's field that names the main camera in its scene file: the
// camera of the world its object is in, so a scene built on the loading
// worker names the running camera once it is adopted. Like the other
// handles, each verb does nothing while the field is left empty.
class CameraRef {
  public:
    CameraRef() = default;
    // The camera `owner` is seen through.
    explicit CameraRef(const Object& owner) : owner_(owner) {}
    Camera* get() const;
    explicit operator bool() const { return get() != nullptr; }

    // Half the visible height in world units. A size that is not above 0
    // would leave nothing on screen, so it is ignored.
    void setSize(float size) const;
    float size() const {
        const Camera* camera = get();
        return camera ? camera->size : 0;
    }

  private:
    ObjectRef owner_;
};

}  // namespace frock
