#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/CameraRef.h"
#include "platform/scene/Object.h"
#include "platform/scene/Picture.h"

namespace frock {

// Everything a behaviour's public field can be. A scene file fills these by
// name; see assets/README.md for how each is written there.
using FieldPtr =
    std::variant<bool*, int*, float*, std::string*, Vec3*, ObjectRef*, PictureRef*, SpriteRef*,
                 ImageRef*, TextRef*, ButtonRef*, SoundRef*, EffectRef*, AnimatorRef*, CameraRef*,
                 std::vector<int>*, std::vector<float>*, std::vector<std::string>*,
                 std::vector<Vec3>*, std::vector<ObjectRef>*, std::vector<PictureRef>*,
                 std::vector<SpriteRef>*, std::vector<ImageRef>*, std::vector<TextRef>*,
                 std::vector<ButtonRef>*, std::vector<SoundRef>*, std::vector<EffectRef>*,
                 std::vector<AnimatorRef>*>;

// The visitor a behaviour's bind() names its public fields to.
class Fields {
  public:
    virtual ~Fields() = default;
    virtual void field(std::string_view name, FieldPtr ptr) = 0;
    template <class T>
    void operator()(std::string_view name, T& value) {
        field(name, FieldPtr{&value});
    }
};

}  // namespace frock
